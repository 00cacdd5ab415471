#include "app/WorkIntake.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"

namespace {

bool IsExistingFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

WorkItem LineWorkItem(const QString& line) {
    if (line.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(line);
        if (url.isLocalFile()) return {WorkItem::LocalFile, url.toLocalFile()};
    }
    if (QDir::isAbsolutePath(line) && IsExistingFile(line))
        return {WorkItem::LocalFile, QDir::cleanPath(line)};
    return {WorkItem::Address, line};
}

} // namespace

WorkItem ArgumentWorkItem(const QString& argument, const QString& baseFolder) {
    const WorkItem item = LineWorkItem(argument);
    if (item.kind == WorkItem::LocalFile) return item;
    const QString path = QDir(baseFolder).absoluteFilePath(argument);
    if (!argument.isEmpty() && IsExistingFile(path))
        return {WorkItem::LocalFile, QDir::cleanPath(path)};
    return item;
}

QList<WorkItem> MimeWorkItems(const QMimeData* data) {
    QList<WorkItem> items;
    if (data == nullptr) return items;
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile())
                items.push_back({WorkItem::LocalFile, url.toLocalFile()});
            else if (url.isValid() && !url.isEmpty())
                items.push_back({WorkItem::Address, url.toString(QUrl::FullyEncoded)});
        }
        return items;
    }
    if (!data->hasText()) return items;
    const QStringList lines = data->text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) items.push_back(LineWorkItem(trimmed));
    }
    return items;
}

bool LooksLikeAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed)
        if (c.isSpace()) return false;
    for (const char* start : {"http://", "https://", "www."}) {
        const QLatin1String prefix(start);
        if (trimmed.size() > prefix.size() && trimmed.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString ClipboardAddress() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return {};
    const QString text = clipboard->text();
    return LooksLikeAddress(text) ? text.trimmed() : QString();
}

void AddWorkItems(const QList<WorkItem>& items) {
    for (const WorkItem& item : items) {
        if (item.kind == WorkItem::LocalFile)
            AddLocalEntry(QFile::encodeName(item.text).constData());
        else
            AddWatchEntry(item.text.toUtf8().constData());
    }
}

WorkIntake::WorkIntake(QWidget* window, QAbstractItemView* list)
    : QObject(window), window_(window), list_(list) {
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
            QTimer::singleShot(0, window_, [items] { AddWorkItems(items); });
        return true;
    }
    case QEvent::KeyPress:
        if (watched == list_ && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            if (const QClipboard* clipboard = QGuiApplication::clipboard())
                AddWorkItems(MimeWorkItems(clipboard->mimeData()));
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
