// What vidferry-cli prints as an item ends: one JSON object per line, or one line for people.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

struct VideoEntry;

struct ItemOutcome {
    enum Status { Ok, Failed, Stopped };
    // The argument as given.
    QString input;
    Status status = Failed;
    // Absolute path of the result; empty when there is none.
    std::string output;
    std::string title;
    // Plain words for anything not ok.
    std::string reason;
    // Which video of the list behind input this is, from 1; 0 for an input of one video.
    int listItem = 0;
};

// The outcome of an entry whose run has ended: OK is ok, Cancelled stopped, the rest failed
// with the entry's reason (or its status text when it has none). interrupted: the program is
// being ended, so nothing that is not ok failed on its own; it was stopped.
ItemOutcome EntryOutcome(const QString& input, const VideoEntry* entry, bool interrupted);

// {"input":...,"item":...,"status":"ok"|"failed"|"stopped","output":...,"title":...,"reason":...}
// and a line break; item only for a video of a list, output only when there is one, reason only
// when not ok. Texts that are not UTF-8
// are kept as far as they are.
QByteArray JsonLine(const ItemOutcome& outcome);
// "ok: INPUT -> OUTPUT", "failed: INPUT: REASON" or "stopped: INPUT", and a line break; a
// video of a list has its number after INPUT ("INPUT #2").
QByteArray HumanLine(const ItemOutcome& outcome);
