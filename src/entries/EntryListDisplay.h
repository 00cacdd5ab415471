// Where the entry list is shown, as the list sees it: rows that change, go, or all start again.
// The window draws them in its list view; a program without a display passes none (nullptr).
// The list never moves a focus: where the user's eye goes next is the caller's choice, from the
// rows that the list's functions return.
#pragma once

class EntryListDisplay {
public:
    virtual ~EntryListDisplay() = default;

    // The list now holds count rows, every one of them possibly changed.
    virtual void showAllRows(int count) = 0;
    // One row's texts changed.
    virtual void showRowChanged(int row) = 0;
    // The row went; the rows after it moved up by one.
    virtual void showRowRemoved(int row) = 0;
};
