// A stand-in for the window that shows the entry list: it records, in order, every row change
// the list reports and keeps the row count the list last announced.
#pragma once

#include <string>
#include <vector>

#include "entries/EntryListDisplay.h"

class RecordingDisplay : public EntryListDisplay {
public:
    void showAllRows(int count) override {
        rowCount = count;
        calls.push_back("all " + std::to_string(count));
    }
    void showRowChanged(int row) override { calls.push_back("changed " + std::to_string(row)); }
    void showRowRemoved(int row) override {
        --rowCount;
        calls.push_back("removed " + std::to_string(row));
    }

    int rowCount = 0;
    std::vector<std::string> calls;
};
