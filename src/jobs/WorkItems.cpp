/*
 * Turns command-line arguments, drops and pastes into WorkItems, each an address or a local file.
 * LineWorkItem decides for one line of text, and ArgumentWorkItem adds relative names found under
 * a base folder.
 */
#include "jobs/WorkItems.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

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
    // A relative name or a path that does not exist becomes an address here; only ArgumentWorkItem
    // tries relative names against a folder.
    if (QDir::isAbsolutePath(line) && IsExistingFile(line))
        return {WorkItem::LocalFile, QDir::cleanPath(line)};
    return {WorkItem::Address, line};
}

} // namespace

WorkItem ArgumentWorkItem(const QString& argument, const QString& baseFolder) {
    const WorkItem item = LineWorkItem(argument);
    if (item.kind == WorkItem::LocalFile) return item;
    const QString path = QDir(baseFolder).absoluteFilePath(argument);
    // The argument is taken as a file only when the joined path names an existing non-folder;
    // otherwise the earlier address item is kept.
    if (!argument.isEmpty() && IsExistingFile(path))
        return {WorkItem::LocalFile, QDir::cleanPath(path)};
    return item;
}

QList<WorkItem> MimeWorkItems(const QMimeData* data) {
    QList<WorkItem> items;
    if (data == nullptr) return items;
    // When URLs are present, the text of the same data is never looked at.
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
        // Trimming also drops the '\r' of a "\r\n" line end, so Windows-style pasted text yields
        // clean lines.
        if (!trimmed.isEmpty()) items.push_back(LineWorkItem(trimmed));
    }
    return items;
}

bool LooksLikeAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    // Any blank inside, such as a space or a tab, rules out an address even with a matching
    // prefix.
    for (const QChar c : trimmed)
        if (c.isSpace()) return false;
    for (const char* start : {"http://", "https://", "www."}) {
        const QLatin1String prefix(start);
        if (trimmed.size() > prefix.size() && trimmed.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
