/*
 * Backs TListViewData, a table view that holds no cell data. Its model keeps only a row count and
 * the column captions. At paint time it gets each cell's text from the owner's display events,
 * through fixed byte buffers that are cut back to whole UTF-8 characters. The owner drives the
 * rows with the lvd methods, which become the model's begin/end notifications. Selection and focus
 * changes flow the other way, from the selection model into OnLVDChange records, and keys, double
 * clicks and header clicks go to the owner's events.
 */
#include "controls/ListViewData.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstring>

namespace {

// The owner cuts texts at a byte count; a cut inside a UTF-8 sequence would show as a
// replacement character, so drop the partial sequence.
qsizetype WholeUtf8Length(const char* text, qsizetype length) {
    // Steps back over at most three trailing continuation bytes (10xxxxxx) to the byte that should
    // lead them.
    qsizetype start = length;
    int continuations = 0;
    while (start > 0 && continuations < 3 &&
           (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++continuations;
    }
    // Empty text, or nothing but continuation bytes: there is no lead byte to judge, so all bytes
    // are kept.
    if (start == 0) return length;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    // An ASCII byte, or a fourth continuation byte, before the run means the run is not a cut
    // sequence.
    if (lead < 0xC0) return length;
    const int need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Examples: text ending in the lone lead 0xC3 needs 2 bytes and has 1, so that byte is
    // dropped; text ending E2 82 needs 3 and has 2, so both are dropped; text ending E2 82 AC is
    // whole and is kept.
    return continuations + 1 < need ? start - 1 : length;
}

} // namespace

ListViewDataModel::ListViewDataModel(TListViewData* owner)
    : QAbstractTableModel(owner), owner_(owner) {}

int ListViewDataModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int ListViewDataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant ListViewDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) {
        // Asked for every painted cell: no allocation beyond the text itself.
        char text[LvCellTextMax];
        return cellText(index, text, LvCellTextMax);
    }
    if (role == Qt::ToolTipRole) return owner_->lvdToolTip(index.row(), index.column());
    if (role == LvFullTextRole) {
        // Heap buffer: the 4096-byte full text is only needed when a tooltip asks, unlike the
        // per-paint path above.
        std::vector<char> text(static_cast<size_t>(LvCellFullTextMax));
        return cellText(index, text.data(), LvCellFullTextMax);
    }
    return {};
}

QString ListViewDataModel::cellText(const QModelIndex& index, char* text, int size) const {
    // Stays empty when the owner writes nothing, for example when no display event is set.
    text[0] = '\0';
    LvItem item;
    item.mask = LvifText;
    item.iItem = index.row();
    item.iSubItem = index.column();
    item.pszText = text;
    item.cchTextMax = size;
    owner_->lvdRequestText(item);
    // Forces a terminator in case the owner filled the buffer without one, so strlen stays within
    // size bytes.
    text[size - 1] = '\0';
    const qsizetype length = static_cast<qsizetype>(std::strlen(text));
    return QString::fromUtf8(text, WholeUtf8Length(text, length));
}

QVariant ListViewDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= static_cast<int>(captions_.size())) return {};
    return captions_[static_cast<size_t>(section)];
}

Qt::ItemFlags ListViewDataModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListViewDataModel::addColumn(const QString& caption) {
    const int column = static_cast<int>(captions_.size());
    beginInsertColumns(QModelIndex(), column, column);
    captions_.push_back(caption);
    endInsertColumns();
}

void ListViewDataModel::setCount(int count) {
    // Negative counts become 0. Rows are added or removed only at the end: going from 5 to 8
    // inserts rows 5 to 7, going from 5 to 2 removes rows 2 to 4, and an equal count sends
    // nothing.
    if (count < 0) count = 0;
    if (count > count_) {
        beginInsertRows(QModelIndex(), count_, count - 1);
        count_ = count;
        endInsertRows();
    } else if (count < count_) {
        beginRemoveRows(QModelIndex(), count, count_ - 1);
        count_ = count;
        endRemoveRows();
    }
}

void ListViewDataModel::clearAll() {
    // A reset rather than a row removal, so views drop their selection and current index with it.
    beginResetModel();
    count_ = 0;
    endResetModel();
}

void ListViewDataModel::insertRow(int row) {
    // The caller keeps row within 0 to count; lvdAdd clamps it before calling.
    beginInsertRows(QModelIndex(), row, row);
    ++count_;
    endInsertRows();
}

void ListViewDataModel::removeRow(int row) {
    // The caller has checked row; lvdRemove does so before calling.
    beginRemoveRows(QModelIndex(), row, row);
    --count_;
    endRemoveRows();
}

// Only marks the row; the view repaints it with the next paint it schedules.
void ListViewDataModel::rowChanged(int row) {
    const int last = static_cast<int>(captions_.size()) - 1;
    // With no columns there is no cell range to report.
    if (last < 0) return;
    emit dataChanged(index(row, 0), index(row, last), {Qt::DisplayRole});
}

void ListViewDataModel::allChanged() {
    const int last = static_cast<int>(captions_.size()) - 1;
    // Also nothing to report with no rows.
    if (last < 0 || count_ == 0) return;
    emit dataChanged(index(0, 0), index(count_ - 1, last), {Qt::DisplayRole});
}

TListViewData::TListViewData(QWidget* parent)
    : QTableView(parent), model_(new ListViewDataModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has one height, the font's line height plus 4 pixels; a 16-pixel line gives 20.
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    rows->setMinimumSectionSize(1);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Header clicks reach the owner only as a column number; the view itself does not sort.
    connect(columns, &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnColumnClick) OnColumnClick(this, column);
    });

    // Connected after setModel, because setting a model gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TListViewData::reportCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TListViewData::reportSelectionChanged);
}

void TListViewData::lvdAddColumn(const QString& caption, int width) {
    model_->addColumn(caption);
    if (width >= 0) horizontalHeader()->resizeSection(model_->columnCount() - 1, width);
}

int TListViewData::lvdSetFullRow() {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    return 1;
}

int TListViewData::lvdSetCount(int count) {
    model_->setCount(count);
    return 1;
}

void TListViewData::lvdClearAll() {
    model_->clearAll();
    viewport()->update();
}

void TListViewData::lvdRedraw(int count) {
    if (count > 0) model_->allChanged();
    viewport()->update();
}

int TListViewData::lvdItemSelected(int row) const {
    if (!validRow(row)) return 0;
    // Answers the LvisSelected bit rather than a bool, and 0 for a row out of range.
    return selectionModel()->isSelected(model_->index(row, 0)) ? static_cast<int>(LvisSelected) : 0;
}

int TListViewData::lvdSetSelected(int row, int select) {
    const int columns = model_->columnCount();
    if (columns == 0) return 0;
    // Rows widens a single index to its whole row.
    const auto flags = (select != 0 ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                       QItemSelectionModel::Rows;
    // Row -1 means every row, selected or deselected as one range from the first cell to the last.
    // The method returns 0 with no columns or a row out of range, else 1.
    if (row == -1) {
        if (model_->count() == 0) return 1;
        selectionModel()->select(
            QItemSelection(model_->index(0, 0), model_->index(model_->count() - 1, columns - 1)),
            flags);
        return 1;
    }
    if (!validRow(row)) return 0;
    selectionModel()->select(model_->index(row, 0), flags);
    return 1;
}

int TListViewData::lvdIndexFocused() const {
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int TListViewData::lvdSetIndexFocused(int row) {
    if (!validRow(row)) return 0;
    // Keeps the current column, or column 0 when there is no current index (column -1).
    const int column = std::max(0, currentIndex().column());
    // NoUpdate moves the focus without changing the selection.
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
    return 1;
}

int TListViewData::lvdGetCount() const {
    return model_->count();
}

void TListViewData::lvdSelectAll(char select) {
    const int count = model_->count();
    // One select call per row, so selectionChanged, and with it OnLVDChange, can fire once per
    // row.
    for (int row = 0; row < count; ++row) lvdSetSelected(row, select);
}

void TListViewData::lvdInvertSelect() {
    const int count = model_->count();
    for (int row = 0; row < count; ++row) lvdSetSelected(row, lvdItemSelected(row) == 0 ? 1 : 0);
}

int TListViewData::lvdUpdate(int row) {
    if (!validRow(row)) return 0;
    model_->rowChanged(row);
    return 1;
}

int TListViewData::lvdRemove(int row) {
    if (!validRow(row)) return 0;
    model_->removeRow(row);
    return 1;
}

int TListViewData::lvdGoto(int row) {
    const int focused = lvdIndexFocused();
    // The old focused row is deselected first, so the selection does not stay behind on it; other
    // selected rows stay selected.
    if (focused != -1) lvdSetSelected(focused, 0);
    lvdSetIndexFocused(row);
    lvdSetSelected(row, 1);
    if (!validRow(row)) return 0;
    scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
    return 1;
}

int TListViewData::lvdAdd(int row, long) {
    // Any row outside 0 to count appends. The row used is returned: row 9 with 4 rows inserts and
    // returns 4. The long argument is not used.
    if (row < 0 || row > model_->count()) row = model_->count();
    model_->insertRow(row);
    return row;
}

void TListViewData::lvdAddCount(int count) {
    // Rebuilds the list as count rows: a reset, then count one-row insertions at the top.
    model_->clearAll();
    for (int i = 0; i < count; ++i) lvdAdd(0, 0);
    viewport()->update();
}

void TListViewData::lvdRequestText(LvItem& item) {
    // When both display events are set, both run, the full one first, so the short one sees what
    // the first wrote and can overwrite it. iImage is passed by reference into item.
    if (OnLVFastDisplay) {
        OnLVFastDisplay(this, static_cast<int>(item.mask), item.pszText, item.cchTextMax,
                        item.iSubItem, item.iItem, item.iImage);
    }
    if (OnLVFastDisplayShort) OnLVFastDisplayShort(this, item);
}

QVariant TListViewData::lvdToolTip(int row, int column) {
    if (!OnLVToolTip) return {};
    char text[LvToolTipMax];
    text[0] = '\0';
    OnLVToolTip(this, row, column, text, LvToolTipMax);
    // Same forced terminator as for cell texts.
    text[LvToolTipMax - 1] = '\0';
    // No tooltip event, or an empty text, gives an empty QVariant, so the view shows no tooltip.
    if (text[0] == '\0') return {};
    const qsizetype length = static_cast<qsizetype>(std::strlen(text));
    return QString::fromUtf8(text, WholeUtf8Length(text, length));
}

// The owner sees every key before the list moves its focus.
void TListViewData::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) OnKeyDown(this, event->key(), event->modifiers());
    QTableView::keyPressEvent(event);
}

void TListViewData::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handling, with its doubleClicked signal, runs before the owner's event.
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick) OnDblClick(this);
}

void TListViewData::reportCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Only moves between rows are reported, so a column change within one row sends nothing. The
    // old row loses LvisFocused before the new row gains it.
    if (previous.isValid() && (!current.isValid() || previous.row() != current.row()))
        reportChange(previous.row(), 0, LvisFocused);
    if (current.isValid() && (!previous.isValid() || previous.row() != current.row()))
        reportChange(current.row(), LvisFocused, 0);
}

void TListViewData::reportSelectionChanged(const QItemSelection& selected,
                                           const QItemSelection& deselected) {
    auto report = [this](const QItemSelection& ranges, unsigned newState, unsigned oldState) {
        if (ranges.isEmpty()) return;
        const QItemSelectionRange& first = ranges.first();
        // A single range over one row reports that row. Several ranges, or a range over more rows,
        // report iItem -1: shift-selecting rows 3 to 6 gives one range from 3 to 6, so -1.
        if (ranges.size() == 1 && first.top() == first.bottom())
            reportChange(first.top(), newState, oldState);
        else
            reportChange(-1, newState, oldState);
    };
    // Deselection is reported before selection, so the owner sees rows lose LvisSelected before
    // others gain it.
    report(deselected, 0, LvisSelected);
    report(selected, LvisSelected, 0);
}

void TListViewData::reportChange(int row, unsigned newState, unsigned oldState) {
    if (!OnLVDChange) return;
    // uChanged keeps its default of LvifState.
    LvChange change;
    change.iItem = row;
    change.uNewState = newState;
    change.uOldState = oldState;
    OnLVDChange(this, change);
}
