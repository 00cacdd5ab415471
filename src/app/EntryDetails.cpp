#include "app/EntryDetails.h"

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
    char detail[EntryReasonMaximum + 1];
    CopyEntryReasonDetail(entry, detail, sizeof detail);
    AppMessageBox(MbOk | MbIconInformation, AppTitle, "%s\n\nStatus: %s%s%s%s%s", entry->source,
                  status, reason[0] != '\0' ? "\nReason: " : "", reason,
                  detail[0] != '\0' ? "\nThe extractor said: " : "", detail);
}
