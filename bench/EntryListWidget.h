// The main window's entry list as a widget of its own, for the benchmarks: the same columns, the
// same cell texts and, when asked, the Status column's bars, at the window's size.
#pragma once

#include <QApplication>

#include <memory>

#include "app/StatusColumn.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "jobs/JobContext.h"

// The list's size in the main window at 96 dpi.
inline constexpr int EntryListWidth = 582;
inline constexpr int EntryListHeight = 330;

inline std::unique_ptr<TListViewData> MakeEntryListWidget(const JobContext& state, bool bars) {
    auto view = std::make_unique<TListViewData>();
    for (int column = 0; column < EntryColumnCount; ++column) {
        const int width = EntryColumnWidths[column] > 0 ? EntryColumnWidths[column] : -1;
        view->lvdAddColumn(QString::fromUtf8(EntryColumnTitles[column]), width);
    }
    view->lvdSetFullRow();
    const JobContext* app = &state;
    view->OnLVFastDisplayShort = [app](TListViewData*, LvItem& item) {
        const VideoEntry* entry = EntryAt(app->entryList.get(), item.iItem);
        if (entry != nullptr)
            EntryCellText(entry, item.iSubItem, item.pszText, item.cchTextMax, app->closing());
    };
    if (bars) InstallStatusCell(view.get(), state);
    view->resize(EntryListWidth, EntryListHeight);
    view->lvdSetCount(EntryCount(state.entryList.get()));
    view->show();
    QApplication::processEvents();
    return view;
}
