/*
 * Installs a delegate on the Status column whose two callbacks look up the row's entry in the job
 * state each time a cell is painted or hovered: one returns the bar's fill, the other the tooltip
 * text.
 */
#include "app/StatusColumn.h"

#include "controls/ListViewData.h"
#include "controls/ProgressCellDelegate.h"
#include "entries/EntryList.h"
#include "entries/StatusCell.h"
#include "jobs/JobContext.h"

void InstallStatusCell(TListViewData* view, const JobContext& state) {
    const JobContext* app = &state;
    auto* delegate = new ProgressCellDelegate(
        StatusBarFull,
        [app](int row) {
            const VideoEntry* entry = EntryAt(app->entryList.get(), row);
            // A row with no entry gives a fill of -1.
            return entry != nullptr ? StatusBarFill(entry, app->closing()) : -1;
        },
        [app](int row) {
            const VideoEntry* entry = EntryAt(app->entryList.get(), row);
            char tip[LvCellTextMax] = "";
            const int length =
                entry != nullptr ? StatusTipText(tip, sizeof tip, entry, app->closing()) : 0;
            return QString::fromUtf8(tip, length);
        },
        view);
    view->setItemDelegateForColumn(ColumnStatus, delegate);
}
