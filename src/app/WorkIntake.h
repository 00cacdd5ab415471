// Work that reaches the window the desktop's ways: dropped or pasted addresses and files, and
// the clipboard's address for the Add Video Entry dialog.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

#include "jobs/WorkItems.h"

class QAbstractItemView;
class QWidget;

// The clipboard's text, trimmed, when it looks like an address; empty otherwise.
QString ClipboardAddress();

// Takes drops on the window and Ctrl+V (the platform's Paste key) in the list, and hands their
// items to add.
class WorkIntake : public QObject {
public:
    using AddItems = std::function<void(const QList<WorkItem>& items)>;
    WorkIntake(QWidget* window, QAbstractItemView* list, AddItems add);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QAbstractItemView* list_;
    AddItems add_;
};
