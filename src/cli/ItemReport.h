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
};

// The outcome of an entry whose run has ended: OK is ok, Cancelled stopped, the rest failed
// with the entry's reason (or its status text when it has none). interrupted: the program is
// being ended, so nothing that is not ok failed on its own; it was stopped.
ItemOutcome EntryOutcome(const QString& input, const VideoEntry* entry, bool interrupted);

// {"input":...,"status":"ok"|"failed"|"stopped","output":...,"title":...,"reason":...} and a
// line break; output only when there is one, reason only when not ok. Texts that are not UTF-8
// are kept as far as they are.
QByteArray JsonLine(const ItemOutcome& outcome);
// "ok: INPUT -> OUTPUT", "failed: INPUT: REASON" or "stopped: INPUT", and a line break.
QByteArray HumanLine(const ItemOutcome& outcome);
