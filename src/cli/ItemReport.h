// What vidferry-cli prints as an item ends: one JSON object per line, or one line for people.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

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
    // What went into the output besides picture and sound ("tags", "cover", "chapters"), and the
    // absolute paths of files saved beside it.
    std::vector<std::string> embedded;
    std::vector<std::string> beside;
    // Which video of the list behind input this is, from 1; 0 for an input of one video.
    int listItem = 0;
};

// The outcome of an entry whose run has ended: OK is ok, Cancelled stopped, the rest failed
// with the entry's reason (or its status text when it has none). interrupted: the program is
// being ended, so nothing that is not ok failed on its own; it was stopped.
// The names of EmbeddedExtra bits, in the order tags, cover, chapters.
std::vector<std::string> EmbeddedNames(unsigned bits);

ItemOutcome EntryOutcome(const QString& input, const VideoEntry* entry, bool interrupted);

// {"input":...,"item":...,"status":"ok"|"failed"|"stopped","output":...,"title":...,
// "embedded":[...],"beside":[...],"reason":...} and a line break; item only for a video of a
// list, output only when there is one, embedded and beside only when ok, reason only when not ok. Texts that are not UTF-8
// are kept as far as they are.
QByteArray JsonLine(const ItemOutcome& outcome);
// "ok: INPUT -> OUTPUT", "failed: INPUT: REASON" or "stopped: INPUT", and a line break; a
// video of a list has its number after INPUT ("INPUT #2").
QByteArray HumanLine(const ItemOutcome& outcome);
