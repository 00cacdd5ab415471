// What the jobs tell whoever started them. Every call comes on the UI thread (through the
// bridge), never after the context's closing flag is set. The window turns them into its busy
// animation, command states, notifications and message; the command line into its lines.
#pragma once

#include "jobs/ListSaves.h"

struct VideoEntry;

class JobEvents {
public:
    virtual ~JobEvents() = default;

    // Work began (true), or no entry is unfinished any more (false).
    virtual void workBusy(bool busy) = 0;
    // An entry's job has ended; its status is final.
    virtual void entryEnded(const VideoEntry* entry) = 0;
    // The encoder could not be started: told once, after the first conversion that failed so.
    virtual void encoderMissing() = 0;
    // An entry changed in a way the list file must hold before the job goes on (a conversion
    // about to write its output): saves it now; the job waits for the ticket outside the call.
    // Nothing to wait for where no list file is kept.
    virtual ListSaveTicket saveEntryList() { return {}; }
    // A download found count videos behind its address (more: the list holds more than count,
    // which is then the most that are added). True to add them all; the entry becomes the first.
    virtual bool addWholeList(const VideoEntry* entry, int count, bool more) {
        (void)entry, (void)count, (void)more;
        return true;
    }
    // An entry for a further video of entry's list was added (after the answer above was yes).
    virtual void listItemAdded(const VideoEntry* entry, const VideoEntry* item) {
        (void)entry, (void)item;
    }
};
