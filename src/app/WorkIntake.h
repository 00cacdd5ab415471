// Work that reaches the window the desktop's ways: dropped or pasted addresses and files, the
// clipboard's address for the Add Video Entry dialog, and command-line arguments.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAbstractItemView;
class QMimeData;
class QWidget;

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
// The clipboard's text, trimmed, when it looks like an address; empty otherwise.
QString ClipboardAddress();

// Files go the local-file way, addresses the address way (which checks them and says so when
// it refuses one), in order.
void AddWorkItems(const QList<WorkItem>& items);

// Takes drops on the window and Ctrl+V (the platform's Paste key) in the list.
class WorkIntake : public QObject {
public:
    WorkIntake(QWidget* window, QAbstractItemView* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QAbstractItemView* list_;
};
