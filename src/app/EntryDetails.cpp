#include "app/EntryDetails.h"

#include "app/ReadableAddress.h"
#include "app/ShellHooks.h"
#include "entries/EntryList.h"
#include "support/FixedTexts.h"

void EntryCellToolTip(const VideoEntry* entry, int column, char* text, int size) {
    if (text == nullptr || size <= 0) return;
    text[0] = '\0';
    if (entry == nullptr || column != ColumnStatus) return;
    CopyEntryReason(entry, text, size);
}

void ShowEntryDetails(const VideoEntry* entry, bool appClosing) {
    if (entry == nullptr) return;
    char status[64];
    StatusText(status, sizeof status, entry, appClosing);
    char reason[EntryReasonMaximum + 1];
    CopyEntryReason(entry, reason, sizeof reason);
    // An address reads decoded here too; a file's path is shown as it is.
    const QByteArray source = entry->sourceKind == SourceWatchPage
                                  ? ReadableAddress(QString::fromUtf8(entry->source)).toUtf8()
                                  : QByteArray(entry->source);
    // A finished entry's line is a note about its result, not a reason of a failure.
    const char* label = entry->status.load() == StatusOk ? "\nNote: " : "\nReason: ";
    char detail[EntryReasonMaximum + 1];
    CopyEntryReasonDetail(entry, detail, sizeof detail);
    AppMessageBox(MbOk | MbIconInformation, AppTitle, "%s\n\nStatus: %s%s%s%s%s",
                  source.constData(), status, reason[0] != '\0' ? label : "", reason,
                  detail[0] != '\0' ? "\nThe extractor said: " : "", detail);
}
