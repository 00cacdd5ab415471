#include "app/WorkIntake.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

#include <utility>

QString ClipboardAddress() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return {};
    const QString text = clipboard->text();
    return LooksLikeAddress(text) ? text.trimmed() : QString();
}

WorkIntake::WorkIntake(QWidget* window, QAbstractItemView* list, AddItems add)
    : QObject(window), window_(window), list_(list), add_(std::move(add)) {
    // Drops anywhere in the window reach it unless a control takes them itself (an edit takes
    // dropped text as its own).
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
    list_->installEventFilter(this);
}

bool WorkIntake::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        if (watched != window_) break;
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<WorkItem> items = MimeWorkItems(drop->mimeData());
        if (items.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Added once the drop has ended: a refused address asks with a message box, which must
        // not hold the dragging program.
        if (event->type() == QEvent::Drop)
            QTimer::singleShot(0, window_, [this, items] { add_(items); });
        return true;
    }
    case QEvent::KeyPress:
        if (watched == list_ && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            if (const QClipboard* clipboard = QGuiApplication::clipboard())
                add_(MimeWorkItems(clipboard->mimeData()));
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
