/*
 * Builds the name filters for the local-file open dialog and runs that dialog. The pipe-separated
 * pairs from BuildLocalFilesFilter are turned into Qt filters. They are preceded by one filter
 * that gathers today's extensions and every old pattern, and followed by an all-files filter.
 * ChooseLocalFiles opens the dialog in the remembered folder, copies each chosen path into files
 * and remembers the folder of the last one.
 */
#include "app/LocalFilesDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QRegularExpression>

#include "jobs/ConvertJob.h"
#include "store/Settings.h"
#include "support/Paths.h"
#include "support/Strings.h"

namespace {

// A chosen path keeps at most 258 characters.
constexpr int ChosenPathCopySize = LocalFilePathSize - 1;

// What today's players and cameras write, first; the old pairs' extensions follow.
constexpr const char* TodaysExtensions[] = {"mp4", "mkv", "webm", "mov", "m4v", "ogv",
                                            "ogg", "opus", "m4a", "aac", "flac"};

// Every extension of today's list and of the old pairs, each once, in order of first mention.
QString AllMediaFilter(const QStringList& oldFilters) {
    QStringList patterns;
    for (const char* extension : TodaysExtensions)
        patterns << QStringLiteral("*.") + QString::fromLatin1(extension);
    // Captures the text inside parentheses at the filter's end: "Video (*.mpg *.avi)" gives "*.mpg
    // *.avi".
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)$"));
    for (const QString& filter : oldFilters) {
        const QRegularExpressionMatch match = inParentheses.match(filter);
        if (!match.hasMatch()) continue;
        // A pattern already listed is skipped, so "*.mp4" from an old pair is not added a second
        // time.
        for (const QString& pattern : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!patterns.contains(pattern)) patterns << pattern;
    }
    return QCoreApplication::translate("LocalFiles", "All video and audio files (%1)")
        .arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

QStringList NameFiltersFromPairs(const char* filterText) {
    const QStringList parts = QString::fromUtf8(filterText).split(QLatin1Char('|'));
    QStringList filters;
    static const QRegularExpression semicolons(QStringLiteral("\\s*;\\s*"));
    // Parts are read two at a time; an odd part left at the end, such as the empty text after a
    // final '|', is ignored.
    for (int index = 0; index + 1 < parts.size(); index += 2) {
        QString description = parts[index];
        const QString patterns = parts[index + 1];
        // A pair whose two parts are both empty ends the list.
        if (description.isEmpty() && patterns.isEmpty()) break;
        const int open = description.lastIndexOf(QLatin1Char('('));
        // A description that already ends in parentheses loses them, so the patterns are not shown
        // twice: "MPEG (*.mpg)" becomes "MPEG".
        if (open >= 0 && description.endsWith(QLatin1Char(')'))) {
            description = description.left(open).trimmed();
        }
        // Qt takes the patterns from the parentheses and matches them without regard to case.
        QString spaced = patterns;
        // For example "*.MPG; *.mpeg" becomes "*.MPG *.mpeg", then "*.mpg *.mpeg" once lowered.
        spaced.replace(semicolons, QStringLiteral(" "));
        filters << QStringLiteral("%1 (%2)").arg(description, spaced.toLower());
    }
    return filters;
}

QStringList LocalFilesNameFilters() {
    char filter[LocalFilesFilterSize];
    BuildLocalFilesFilter(filter);
    const QStringList oldFilters = NameFiltersFromPairs(filter);
    QStringList filters{AllMediaFilter(oldFilters)};
    filters << oldFilters << QCoreApplication::translate("LocalFiles", "All files (*)");
    return filters;
}

int ChooseLocalFiles(QWidget* owner, AppSettings* settings, std::vector<std::string>* files) {
    files->clear();
    if (settings->localFolder[0] == '\0') ProgramFolder(settings->localFolder);

    QFileDialog dialog(owner, QCoreApplication::translate("LocalFiles", "Select Video File(s)"),
                       QString::fromUtf8(settings->localFolder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilters(LocalFilesNameFilters());
    // The all-media filter is first in the list, so it is the one selected.
    dialog.selectNameFilter(dialog.nameFilters().value(0));
    if (dialog.exec() != QDialog::Accepted) return 0;

    char path[LocalFilePathSize];
    path[0] = '\0';
    // path is reused on each pass, so after the loop it holds the last chosen file, whose folder
    // is remembered below.
    for (const QString& chosen : dialog.selectedFiles()) {
        StrCopyN(path, chosen.toUtf8().constData(), ChosenPathCopySize);
        files->emplace_back(path);
    }
    // An empty selection leaves path empty and returns 0, with localFolder unchanged.
    if (path[0] == '\0') return 0;
    PathFolder(path, settings->localFolder, nullptr);
    return 1;
}
