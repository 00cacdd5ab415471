// The virtual list view: texts on demand, focus and selection, row updates, with 30,000 rows.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/ListViewData.h"

namespace {

// 30,000 rows are far more than a 300-pixel-high view can show at once, so counting text requests
// tells painting on demand apart from a pass over every row.
constexpr int ManyRows = 30000;

// Owns the view the way a window does: answers text requests and records what it was asked.
struct Owner {
    TListViewData view;
    // Each (row, column) pair the view asked text for, in request order; tests clear it just
    // before the step they measure.
    std::vector<std::pair<int, int>> requests;
    // Every change report the view sent, kept so selectedAndFocusedChangesAreReported can search
    // it for exact state transitions.
    std::vector<LvChange> changes;

    Owner() {
        // Fixed widths of 200 and 190 pixels; the -1 width of Status is what
        // statusColumnFillsTheRest checks, the column taking whatever width remains.
        view.lvdAddColumn(QStringLiteral("Source"), 200);
        view.lvdAddColumn(QStringLiteral("Name"), 190);
        view.lvdAddColumn(QStringLiteral("Status"), -1);
        view.lvdSetFullRow();
        // Records every request before looking at the mask, so requests without LvifText still
        // show up in the log.
        view.OnLVFastDisplayShort = [this](TListViewData*, LvItem& item) {
            requests.emplace_back(item.iItem, item.iSubItem);
            // With no text mask the buffer is left alone; requestWithoutTextMaskPassesTheMaskOn
            // relies on this to see "untouched" afterwards.
            if ((item.mask & LvifText) == 0) return;
            // Writes "r<row>c<column>", e.g. row 123 column 1 gives "r123c1", so each text shows
            // which cell it was asked for; snprintf truncates at cchTextMax.
            std::snprintf(item.pszText, static_cast<size_t>(item.cchTextMax), "r%dc%d", item.iItem,
                          item.iSubItem);
        };
        view.OnLVDChange = [this](TListViewData*, const LvChange& change) {
            changes.push_back(change);
        };
        // The 589-pixel width, less the 390 pixels of the two fixed columns and the frame, leaves
        // the Status column more than 100 pixels.
        view.resize(589, 300);
    }

    // A failing QVERIFY here returns only from this helper; the failure is recorded, but the
    // calling test keeps running.
    void showAndPaint() {
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        flushPaints();
    }
    // Handles queued events, forces a synchronous paint of the viewport, then handles again so
    // events posted while painting are done before the test reads the request log.
    void flushPaints() {
        QApplication::processEvents();
        view.viewport()->repaint();
        QApplication::processEvents();
    }
    // Collapses the log to distinct rows, so the three column requests of one row count once.
    std::set<int> requestedRows() const {
        std::set<int> rows;
        for (const auto& request : requests) rows.insert(request.first);
        return rows;
    }
    // Reads the display text through the model, which is filled by the owner's text handler.
    QString cell(int row, int column) const {
        return view.model()->index(row, column).data().toString();
    }
    // True only when the whole cell of column 0 lies inside the viewport; a partly shown row
    // counts as not visible.
    bool rowVisible(int row) const {
        const QRect rect = view.visualRect(view.model()->index(row, 0));
        return rect.isValid() && view.viewport()->rect().contains(rect);
    }
};

} // namespace

// Each slot builds its own Owner, so no rows, selection or logs carry over from one test to the
// next.
class ListViewDataTest : public QObject {
    Q_OBJECT
private slots:
    void startsEmptyWithThreeColumns();
    void cellTextsComeFromTheOwner();
    void paintingAsksOnlyForVisibleRows();
    void setCountZeroEmptiesAndLaterCountShowsRows();
    void updateRepaintsOnlyThatRow();
    void indexFocusedIsMinusOneWithoutFocus();
    void gotoFocusesSelectsAndScrollsToTheLastRow();
    void gotoDeselectsOnlyThePreviouslyFocusedRow();
    void selectedAndFocusedChangesAreReported();
    void removeShiftsTheFollowingRows();
    void setSelectedAndSelectAllAndInvert();
    void requestRunsLongFormBeforeShortForm();
    void requestWithoutTextMaskPassesTheMaskOn();
    void cutUtf8SequenceIsDropped();
    void columnHeaderClickReachesTheOwner();
    void keyReachesOwnerBeforeFocusMoves();
    void doubleClickReachesTheOwner();
    void statusColumnFillsTheRest();
    void outOfRangeRowsAreRefused();
};

// Checks the state right after construction: no rows, the three headers and the two fixed widths,
// whole-row selection, grid lines and no editing.
void ListViewDataTest::startsEmptyWithThreeColumns() {
    Owner owner;
    QCOMPARE(owner.view.lvdGetCount(), 0);
    QCOMPARE(owner.view.model()->columnCount(), 3);
    QCOMPARE(owner.view.model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Source"));
    QCOMPARE(owner.view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(owner.view.model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("Status"));
    QCOMPARE(owner.view.horizontalHeader()->sectionSize(0), 200);
    QCOMPARE(owner.view.horizontalHeader()->sectionSize(1), 190);
    QCOMPARE(owner.view.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(owner.view.showGrid());
    QCOMPARE(owner.view.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void ListViewDataTest::cellTextsComeFromTheOwner() {
    Owner owner;
    owner.view.lvdSetCount(ManyRows);
    QCOMPARE(owner.view.lvdGetCount(), ManyRows);
    QCOMPARE(owner.view.model()->rowCount(), ManyRows);
    QCOMPARE(owner.cell(0, 0), QStringLiteral("r0c0"));
    QCOMPARE(owner.cell(29999, 2), QStringLiteral("r29999c2"));
    QCOMPARE(owner.cell(123, 1), QStringLiteral("r123c1"));
}

// After the first paint fewer than 100 distinct rows out of 30,000 are asked for, starting at row
// 0.
void ListViewDataTest::paintingAsksOnlyForVisibleRows() {
    Owner owner;
    owner.view.lvdSetCount(ManyRows);
    owner.showAndPaint();
    const std::set<int> rows = owner.requestedRows();
    QVERIFY(!rows.empty());
    QVERIFY2(rows.size() < 100, qPrintable(QString::number(rows.size())));
    QCOMPARE(*rows.begin(), 0);

    // Cleared so only the paint after the jump is measured: the last row must be asked for and row
    // 0 no longer.
    owner.requests.clear();
    owner.view.lvdGoto(ManyRows - 1);
    owner.flushPaints();
    const std::set<int> after = owner.requestedRows();
    QVERIFY(after.count(ManyRows - 1) == 1);
    QVERIFY(after.count(0) == 0);
    QVERIFY(after.size() < 100);
}

// Dropping the count to 0 while row 2 has focus must also clear focus to -1; a later count of 7
// brings fresh rows whose text again comes from the owner.
void ListViewDataTest::setCountZeroEmptiesAndLaterCountShowsRows() {
    Owner owner;
    owner.view.lvdSetCount(5);
    owner.view.lvdGoto(2);
    owner.view.lvdSetCount(0);
    QCOMPARE(owner.view.lvdGetCount(), 0);
    QCOMPARE(owner.view.model()->rowCount(), 0);
    QCOMPARE(owner.view.lvdIndexFocused(), -1);
    owner.view.lvdSetCount(7);
    QCOMPARE(owner.view.model()->rowCount(), 7);
    QCOMPARE(owner.cell(6, 0), QStringLiteral("r6c0"));

    owner.view.lvdClearAll();
    QCOMPARE(owner.view.lvdGetCount(), 0);
}

void ListViewDataTest::updateRepaintsOnlyThatRow() {
    Owner owner;
    owner.view.lvdSetCount(ManyRows);
    owner.showAndPaint();
    // The short wait lets paints still pending after showing finish before the log is cleared.
    QTest::qWait(50);
    owner.requests.clear();
    // Marking the same row three times succeeds each time.
    QCOMPARE(owner.view.lvdUpdate(3), 1);
    QCOMPARE(owner.view.lvdUpdate(3), 1);
    QCOMPARE(owner.view.lvdUpdate(3), 1);
    // Marking alone asks for nothing; the one paint that follows asks for row 3 and at most the
    // neighbour whose grid line it shares, never the whole view.
    QVERIFY(owner.requests.empty());
    QApplication::processEvents();
    const std::set<int> rows = owner.requestedRows();
    QVERIFY(rows.count(3) == 1);
    QVERIFY2(rows.size() <= 2 && *rows.begin() >= 2 && *rows.rbegin() <= 4,
             qPrintable(QString::number(rows.size())));
    // Two rows of three columns each give at most 6 requests.
    QVERIFY(owner.requests.size() <= 6);
}

// Focus can be set without selecting: row 4 becomes focused but lvdItemSelected still reports 0.
void ListViewDataTest::indexFocusedIsMinusOneWithoutFocus() {
    Owner owner;
    QCOMPARE(owner.view.lvdIndexFocused(), -1);
    owner.view.lvdSetCount(10);
    QCOMPARE(owner.view.lvdIndexFocused(), -1);
    QCOMPARE(owner.view.lvdSetIndexFocused(4), 1);
    QCOMPARE(owner.view.lvdIndexFocused(), 4);
    QCOMPARE(owner.view.lvdItemSelected(4), 0);
}

// The last row starts off screen; lvdGoto must focus and select it and scroll until the scroll bar
// sits at its maximum.
void ListViewDataTest::gotoFocusesSelectsAndScrollsToTheLastRow() {
    Owner owner;
    owner.view.lvdSetCount(ManyRows);
    owner.showAndPaint();
    QVERIFY(!owner.rowVisible(ManyRows - 1));
    QCOMPARE(owner.view.lvdGoto(ManyRows - 1), 1);
    QCOMPARE(owner.view.lvdIndexFocused(), ManyRows - 1);
    QCOMPARE(owner.view.lvdItemSelected(ManyRows - 1), static_cast<int>(LvisSelected));
    QVERIFY(owner.rowVisible(ManyRows - 1));
    QCOMPARE(owner.view.verticalScrollBar()->value(), owner.view.verticalScrollBar()->maximum());
}

// Rows 1, 5 and 9 are selected with focus on 5; moving to 12 must deselect only row 5, keep 1 and
// 9 and select 12.
void ListViewDataTest::gotoDeselectsOnlyThePreviouslyFocusedRow() {
    Owner owner;
    owner.view.lvdSetCount(20);
    owner.view.lvdSetSelected(1, 1);
    owner.view.lvdSetSelected(5, 1);
    owner.view.lvdSetSelected(9, 1);
    owner.view.lvdSetIndexFocused(5);
    owner.view.lvdGoto(12);
    QCOMPARE(owner.view.lvdIndexFocused(), 12);
    QCOMPARE(owner.view.lvdItemSelected(1), static_cast<int>(LvisSelected));
    QCOMPARE(owner.view.lvdItemSelected(5), 0);
    QCOMPARE(owner.view.lvdItemSelected(9), static_cast<int>(LvisSelected));
    QCOMPARE(owner.view.lvdItemSelected(12), static_cast<int>(LvisSelected));
}

void ListViewDataTest::selectedAndFocusedChangesAreReported() {
    Owner owner;
    owner.view.lvdSetCount(10);
    owner.view.lvdGoto(3);
    // True when any recorded change for the row has exactly this new and old state.
    auto has = [&owner](int row, unsigned newState, unsigned oldState) {
        for (const LvChange& change : owner.changes)
            if (change.iItem == row && change.uNewState == newState && change.uOldState == oldState)
                return true;
        return false;
    };
    // Focus and selection are reported as separate changes, each with old state 0.
    QVERIFY(has(3, LvisFocused, 0));
    QVERIFY(has(3, LvisSelected, 0));
    owner.changes.clear();
    owner.view.lvdGoto(6);
    // Moving on reports row 3 losing selection and focus and row 6 gaining both, four separate
    // changes.
    QVERIFY(has(3, 0, LvisSelected));
    QVERIFY(has(3, 0, LvisFocused));
    QVERIFY(has(6, LvisFocused, 0));
    QVERIFY(has(6, LvisSelected, 0));
}

// Removing the focused row 1 of 3 leaves 2 rows; row 1, now the last row, can still be reached,
// and removing row 0 twice empties the list and clears focus to -1.
void ListViewDataTest::removeShiftsTheFollowingRows() {
    Owner owner;
    owner.view.lvdSetCount(3);
    owner.view.lvdGoto(1);
    QCOMPARE(owner.view.lvdRemove(1), 1);
    QCOMPARE(owner.view.lvdGetCount(), 2);
    QCOMPARE(owner.view.model()->rowCount(), 2);
    QCOMPARE(owner.view.lvdGoto(1), 1);
    QCOMPARE(owner.view.lvdIndexFocused(), 1);
    QCOMPARE(owner.view.lvdRemove(0), 1);
    QCOMPARE(owner.view.lvdRemove(0), 1);
    QCOMPARE(owner.view.lvdGetCount(), 0);
    QCOMPARE(owner.view.lvdIndexFocused(), -1);
}

// Select all, clear row 2, then invert leaves row 2 as the only selected row; selecting all off
// clears every row.
void ListViewDataTest::setSelectedAndSelectAllAndInvert() {
    Owner owner;
    owner.view.lvdSetCount(6);
    owner.view.lvdSelectAll(1);
    for (int row = 0; row < 6; ++row)
        QCOMPARE(owner.view.lvdItemSelected(row), static_cast<int>(LvisSelected));
    owner.view.lvdSetSelected(2, 0);
    owner.view.lvdInvertSelect();
    for (int row = 0; row < 6; ++row) {
        const int expected = row == 2 ? static_cast<int>(LvisSelected) : 0;
        QCOMPARE(owner.view.lvdItemSelected(row), expected);
    }
    owner.view.lvdSelectAll(0);
    for (int row = 0; row < 6; ++row) QCOMPARE(owner.view.lvdItemSelected(row), 0);
    // Row -1 is accepted here (result 1), and afterwards row 5, the last row, is selected.
    QCOMPARE(owner.view.lvdSetSelected(-1, 1), 1);
    QCOMPARE(owner.view.lvdItemSelected(5), static_cast<int>(LvisSelected));
}

// The long-form handler runs first, with mask LvifText, a buffer of LvCellTextMax, column 1 and
// row 1; the short-form handler then sees the text it wrote, and that text is what the cell shows.
void ListViewDataTest::requestRunsLongFormBeforeShortForm() {
    Owner owner;
    owner.view.lvdSetCount(2);
    std::vector<std::string> order;
    owner.view.OnLVFastDisplay = [&order](TListViewData*, int nmask, char* sztext, int maxtext,
                                          int xcol, int index, int&) {
        order.push_back("long");
        QCOMPARE(nmask, static_cast<int>(LvifText));
        QCOMPARE(maxtext, LvCellTextMax);
        QCOMPARE(xcol, 1);
        QCOMPARE(index, 1);
        std::snprintf(sztext, static_cast<size_t>(maxtext), "long");
    };
    owner.view.OnLVFastDisplayShort = [&order](TListViewData*, LvItem& item) {
        order.push_back(std::string("short saw ") + item.pszText);
    };
    QCOMPARE(owner.cell(1, 1), QStringLiteral("long"));
    QCOMPARE(order, (std::vector<std::string>{"long", "short saw long"}));
}

// Builds a request by hand with only LvifImage in the mask; the owner must still be asked exactly
// once, and its handler leaves the text as it was.
void ListViewDataTest::requestWithoutTextMaskPassesTheMaskOn() {
    Owner owner;
    owner.view.lvdSetCount(1);
    char text[LvCellTextMax] = "untouched";
    LvItem item;
    item.mask = LvifImage;
    item.iItem = 0;
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = LvCellTextMax;
    owner.view.lvdRequestText(item);
    QCOMPARE(owner.requests.size(), size_t{1});
    QCOMPARE(QString::fromLatin1(text), QStringLiteral("untouched"));
}

void ListViewDataTest::cutUtf8SequenceIsDropped() {
    Owner owner;
    owner.view.lvdSetCount(1);
    owner.view.OnLVFastDisplayShort = [](TListViewData*, LvItem& item) {
        // 258 ASCII bytes then a two-byte character: a byte-bounded copy keeps only its lead byte.
        std::string text(258, 'a');
        text += "\xC3\xA9";
        std::strncpy(item.pszText, text.c_str(), static_cast<size_t>(item.cchTextMax - 1));
        item.pszText[item.cchTextMax - 1] = '\0';
    };
    // Only the 258 'a's come through; the lone lead byte left by the cut is dropped rather than
    // shown.
    QCOMPARE(owner.cell(0, 0), QString(258, QLatin1Char('a')));
    // Whole multibyte characters, a two-byte é and a three-byte euro sign, must come through
    // intact.
    owner.view.OnLVFastDisplayShort = [](TListViewData*, LvItem& item) {
        std::snprintf(item.pszText, static_cast<size_t>(item.cchTextMax),
                      "caf\xC3\xA9 \xE2\x82\xAC");
    };
    QCOMPARE(owner.cell(0, 0), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
}

void ListViewDataTest::columnHeaderClickReachesTheOwner() {
    Owner owner;
    owner.view.lvdSetCount(3);
    std::vector<int> clicked;
    owner.view.OnColumnClick = [&clicked](TListViewData*, int column) {
        clicked.push_back(column);
    };
    owner.showAndPaint();
    QHeaderView* header = owner.view.horizontalHeader();
    // Clicks 20 pixels into the header section of column 1, near the top edge of the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 20, 5));
    // The handler gets column 1 exactly once.
    QCOMPARE(clicked, std::vector<int>{1});
    // A header click must not select a column's cells.
    QCOMPARE(owner.view.lvdItemSelected(0), 0);
}

// The key handler must see focus still on row 4, and only after it returns does the down key move
// focus to 5.
void ListViewDataTest::keyReachesOwnerBeforeFocusMoves() {
    Owner owner;
    owner.view.lvdSetCount(10);
    owner.showAndPaint();
    owner.view.setFocus();
    owner.view.lvdGoto(4);
    std::vector<int> focusedAtKey;
    owner.view.OnKeyDown = [&focusedAtKey](TListViewData* sender, int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Down) focusedAtKey.push_back(sender->lvdIndexFocused());
    };
    QTest::keyClick(&owner.view, Qt::Key_Down);
    QCOMPARE(focusedAtKey, std::vector<int>{4});
    QCOMPARE(owner.view.lvdIndexFocused(), 5);
}

// The single click first focuses row 2; the double click then reaches OnDblClick once, with focus
// already on row 2.
void ListViewDataTest::doubleClickReachesTheOwner() {
    Owner owner;
    owner.view.lvdSetCount(10);
    owner.showAndPaint();
    int clicks = 0;
    // -2 means the handler never ran, distinct from -1 for no focus.
    int focusedAtClick = -2;
    owner.view.OnDblClick = [&](TListViewData* sender) {
        ++clicks;
        focusedAtClick = sender->lvdIndexFocused();
    };
    const QRect rect = owner.view.visualRect(owner.view.model()->index(2, 1));
    QTest::mouseClick(owner.view.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(owner.view.viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(clicks, 1);
    QCOMPARE(focusedAtClick, 2);
}

// The three widths must add up to the viewport's width exactly, so the Status column fills the
// rest with no gap or overflow.
void ListViewDataTest::statusColumnFillsTheRest() {
    Owner owner;
    owner.view.lvdSetCount(3);
    owner.showAndPaint();
    QHeaderView* header = owner.view.horizontalHeader();
    QCOMPARE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2),
             owner.view.viewport()->width());
    QVERIFY(header->sectionSize(2) > 100);
}

void ListViewDataTest::outOfRangeRowsAreRefused() {
    Owner owner;
    owner.view.lvdSetCount(3);
    struct Row {
        const char* name;
        int row;
    };
    // Each case is below 0, one past the last row, or far beyond it; every row method must return
    // 0 for all of them, and the name labels whichever case fails.
    for (const Row& row : {Row{"negative", -2}, Row{"one past the end", 3}, Row{"far", 100000}}) {
        QVERIFY2(owner.view.lvdUpdate(row.row) == 0, row.name);
        QVERIFY2(owner.view.lvdRemove(row.row) == 0, row.name);
        QVERIFY2(owner.view.lvdSetIndexFocused(row.row) == 0, row.name);
        QVERIFY2(owner.view.lvdItemSelected(row.row) == 0, row.name);
        QVERIFY2(owner.view.lvdGoto(row.row) == 0, row.name);
    }
    // None of the refused calls may change the row count.
    QCOMPARE(owner.view.lvdGetCount(), 3);
}

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(ListViewDataTest)
#include "ListViewDataTest.moc"
