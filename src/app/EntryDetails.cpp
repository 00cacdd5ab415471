#include "app/EntryDetails.h"

#include <QCoreApplication>

#include "app/ReadableAddress.h"
#include "app/ShellHooks.h"
#include "entries/EntryList.h"
#include "entries/VideoExtras.h"
#include "jobs/FailureReasons.h"
#include "support/FixedTexts.h"
#include "support/Strings.h"
#include "support/Translations.h"

namespace {

// The fixed reasons and notes read in the user's language, each of several notes on its own;
// reported texts as they came.
QByteArray ShownReason(const char* reason) {
    const QByteArray text(reason);
    const QByteArray separator(NoteSeparator);
    QByteArray shown;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, from);
        const QByteArray piece = text.mid(from, at < 0 ? -1 : at - from);
        shown += TranslatedUtf8("Reasons", piece.constData());
        if (at < 0) return shown;
        shown += separator;
        from = at + separator.size();
    }
}

// "\nWritten into the result: tags, cover, chapters" for what the last conversion embedded;
// empty when nothing was.
QByteArray EmbeddedLine(unsigned embedded) {
    QStringList names;
    if ((embedded & EmbeddedTags) != 0)
        names << QCoreApplication::translate("Messages", "tags");
    if ((embedded & EmbeddedCover) != 0)
        names << QCoreApplication::translate("Messages", "cover");
    if ((embedded & EmbeddedChapters) != 0)
        names << QCoreApplication::translate("Messages", "chapters");
    if (names.isEmpty()) return {};
    return QCoreApplication::translate("Messages", "\nWritten into the result: %1")
        .arg(names.join(QStringLiteral(", ")))
        .toUtf8();
}

} // namespace

void EntryCellToolTip(const VideoEntry* entry, int column, char* text, int size) {
    if (text == nullptr || size <= 0) return;
    text[0] = '\0';
    if (entry == nullptr || column != ColumnStatus) return;
    CopyEntryReason(entry, text, size);
    const QByteArray shown = ShownReason(text);
    StrCopyN(text, shown.constData(), size);
}

namespace {

// "\nPart: 1:00 to 1:30" under the source for an entry of a part; empty for the whole video.
QByteArray PartLine(const TimeRange& range) {
    if (range.whole()) return {};
    const QString to = range.toMs >= 0 ? QString::fromStdString(TimeText(range.toMs))
                                       : QCoreApplication::translate("Messages", "the end");
    return QCoreApplication::translate("Messages", "\nPart: %1 to %2")
        .arg(QString::fromStdString(TimeText(range.fromMs)), to)
        .toUtf8();
}

} // namespace

void ShowEntryDetails(const VideoEntry* entry, bool appClosing) {
    if (entry == nullptr) return;
    char status[64];
    StatusText(status, sizeof status, entry, appClosing);
    char reason[EntryReasonMaximum + 1];
    CopyEntryReason(entry, reason, sizeof reason);
    const QByteArray shownReason = ShownReason(reason);
    const QByteArray statusLine = QByteArray(status) + EmbeddedLine(entry->embedded.load());
    // An address reads decoded here too; a file's path is shown as it is.
    const QByteArray source = (entry->sourceKind == SourceWatchPage
                                   ? ReadableAddress(QString::fromUtf8(entry->source)).toUtf8()
                                   : QByteArray(entry->source)) +
                              PartLine(entry->range);
    // A finished entry's line is a note about its result, not a reason of a failure.
    const char* label = entry->status.load() == StatusOk
                            ? QT_TRANSLATE_NOOP("Messages", "\nNote: ")
                            : QT_TRANSLATE_NOOP("Messages", "\nReason: ");
    char detail[EntryReasonMaximum + 1];
    CopyEntryReasonDetail(entry, detail, sizeof detail);
    const QByteArray shownLabel = QCoreApplication::translate("Messages", label).toUtf8();
    const QByteArray extractorSaid =
        QCoreApplication::translate("Messages", "\nThe extractor said: ").toUtf8();
    AppMessageBox(MbOk | MbIconInformation, AppTitle,
                  QT_TRANSLATE_NOOP("Messages", "%s\n\nStatus: %s%s%s%s%s"), source.constData(),
                  statusLine.constData(), reason[0] != '\0' ? shownLabel.constData() : "", shownReason.constData(),
                  detail[0] != '\0' ? extractorSaid.constData() : "", detail);
}
