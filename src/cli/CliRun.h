// One run of vidferry-cli: the window's core, driven from a terminal. It reads the window's
// settings, never writes its data files, works in a temporary folder of its own and leaves
// nothing behind when it is ended by a signal.
#pragma once

#include <QString>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/ItemReport.h"
#include "jobs/JobContext.h"
#include "jobs/JobEvents.h"

// Exit statuses, one meaning each.
enum CliExit : int { CliAllOk = 0, CliSomeFailed = 1, CliUsage = 2 };

class CliRun : public JobEvents {
public:
    explicit CliRun(CliOptions options);
    // Ends whatever still runs and removes the temporary folder.
    ~CliRun() override;
    CliRun(const CliRun&) = delete;
    CliRun& operator=(const CliRun&) = delete;

    // Settings, the output folder, encoder and extractor. CliAllOk when work can start; else
    // CliUsage, after one line on standard error that says why.
    int prepare(const char* programFolder);
    // Makes the run's temporary folder, adds every item, waits (running the event loop) until
    // each has ended or a termination signal came, and returns the exit status: 128 + the
    // signal's number after a signal, CliUsage when no temporary folder can be made.
    int run();

    void workBusy(bool) override {}
    void entryEnded(const VideoEntry* entry) override;
    void encoderMissing() override;
    // Every video of a list is added, without a question.
    bool addWholeList(const VideoEntry* entry, int count, bool more) override;
    void listItemAdded(const VideoEntry* entry, const VideoEntry* item) override;

private:
    struct Item {
        QString input;
        // While its run has not been reported; nullptr afterwards (the list may drop it).
        const VideoEntry* entry = nullptr;
        std::int16_t shownStatus = -1;
        // Its number in the list behind input, from 1; 0 for an input of one video.
        int listItem = 0;
    };

    void addItem(const QString& argument);
    // What the outputs carry besides picture and sound, from the options.
    void chooseExtras();
    ItemOutcome outcomeOf(const Item& item, bool interrupted) const;
    void report(const ItemOutcome& outcome);
    void interrupt(int signal);
    void finishWhenDone();
    void showProgress();
    void clearProgress();
    int exitStatus() const;

    CliOptions options_;
    JobContext context_;
    std::vector<Item> items_;
    std::map<const VideoEntry*, std::size_t> itemOfEntry_;
    std::string tempFolder_;
    int reported_ = 0;
    bool anyNotOk_ = false;
    // An item's --from/--to lay past its video's end.
    bool rangeRefused_ = false;
    int signal_ = 0;
    bool started_ = false;
    bool onTerminal_ = false;
    bool progressShown_ = false;
    QTimer progressTimer_;
};
