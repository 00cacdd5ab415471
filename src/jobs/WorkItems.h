// What a user hands over, taken apart into items: each a web address or a local file. The window
// (arguments, drops, pastes) and the command line take items the same way.
#pragma once

#include <QList>
#include <QString>

class QMimeData;

struct WorkItem {
    enum Kind { Address, LocalFile };
    Kind kind;
    QString text; // the address, or the file's absolute path
};

// One command-line argument: a file:// address or an existing file (relative names are taken
// from baseFolder) is a local file, anything else an address.
WorkItem ArgumentWorkItem(const QString& argument, const QString& baseFolder);
// Dropped or pasted data: local URLs are files and other URLs addresses; without URLs, each
// non-empty line of the text is one item, a file when it names an existing file by its absolute
// path or a file:// address, an address otherwise.
QList<WorkItem> MimeWorkItems(const QMimeData* data);
// A text that can only be meant as an address: one line without blanks that starts with
// http://, https:// or www.
bool LooksLikeAddress(const QString& text);
