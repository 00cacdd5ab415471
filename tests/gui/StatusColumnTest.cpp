// The Status column of the entry list: a bar painted through the style behind the text of a
// transfer with a known length or a conversion with a known duration, and a tooltip with its
// speed and time left.
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/StatusColumn.h"
#include "controls/ListViewData.h"
#include "controls/ProgressCellDelegate.h"
#include "entries/EntryList.h"
#include "entries/StatusCell.h"
#include "jobs/JobContext.h"
#include "support/PtrList.h"

namespace {

// Holds one entry's status, its byte progress and its elapsed time. A total of -1 stands for a
// transfer of unknown length.
struct RowState {
    EntryStatus status;
    std::int64_t done;
    std::int64_t total;
    std::uint32_t elapsedMs;
};

// A list of entries shown by a view as the main window shows them, with its Status column.
struct StatusList {
    // Owns the entries. The view reads them through the callback and the Status delegate.
    JobContext state;
    TListViewData view;

    explicit StatusList(std::initializer_list<RowState> rows) {
        state.entryList.reset(CreateEntryList());
        for (const RowState& row : rows) {
            VideoEntry* entry = NewVideoEntry("http://www.youtube.com/watch?v=a");
            entry->status.store(row.status);
            // Counts mode makes the view read bytesDone and totalBytes as progress.
            entry->progressKind.store(ProgressCounts);
            entry->bytesDone.store(row.done);
            entry->totalBytes.store(row.total);
            entry->elapsedMs.store(row.elapsedMs);
            PtrList_Add(state.entryList->entries, entry);
        }
        // Gives each entry its row number before the view asks for any cell.
        RenumberEntries(state.entryList.get());
        for (int column = 0; column < EntryColumnCount; ++column) {
            // A width of 0 or less in the column table is passed on as -1.
            const int width = EntryColumnWidths[column] > 0 ? EntryColumnWidths[column] : -1;
            view.lvdAddColumn(QString::fromUtf8(EntryColumnTitles[column]), width);
        }
        view.lvdSetFullRow();
        // Each cell's text is produced on demand by EntryCellText. A row with no entry leaves the
        // text untouched.
        view.OnLVFastDisplayShort = [this](TListViewData*, LvItem& item) {
            const VideoEntry* entry = EntryAt(state.entryList.get(), item.iItem);
            if (entry != nullptr)
                EntryCellText(entry, item.iSubItem, item.pszText, item.cchTextMax, false);
        };
        // Installs the Status column's delegate, which reads progress from this state.
        InstallStatusCell(&view, state);
        view.resize(640, 300);
        view.lvdSetCount(EntryCount(state.entryList.get()));
    }

    QRect cell(int row) const { return view.visualRect(view.model()->index(row, ColumnStatus)); }
    QString text(int row) const { return view.model()->index(row, ColumnStatus).data().toString(); }
    // Conversion progress is given in microseconds. A total of 0 means the duration is unknown
    // (see row 1 below).
    void convert(int row, std::int64_t doneUs, std::int64_t totalUs, std::uint32_t elapsedMs) {
        VideoEntry* entry = EntryAt(state.entryList.get(), row);
        entry->convertDoneUs.store(doneUs);
        entry->convertTotalUs.store(totalUs);
        entry->convertElapsedMs.store(elapsedMs);
    }
    // Renders the viewport onto a white image, so the test does not rely on what the screen
    // currently shows.
    QImage paint() {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.viewport()->render(&painter);
        return image;
    }
    // The tooltip shown for the row's Status cell, after the last one has gone.
    QString tipAt(int row) {
        // Hides any earlier tip and waits for it to go, so the text read afterwards belongs to
        // this event. If the tip never goes, "?" is returned and the comparison fails.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("?");
        const QPoint at = cell(row).center();
        QHelpEvent event(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
        // An empty string means no tip was shown.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// Mean distance of the pixels of a strip to a colour (0: all of them that colour).
double Distance(const QImage& image, const QRect& strip, const QColor& colour) {
    double sum = 0;
    int count = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each pixel adds |dr| + |dg| + |db|, so the mean lies between 0 and 765.
            sum += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                   std::abs(pixel.blue() - colour.blue());
            ++count;
        }
    // An empty strip gives 0.
    return count > 0 ? sum / count : 0;
}

// The right part of a cell, clear of its left-aligned text and of the cell's edges.
QRect EmptyStrip(const QRect& cell) {
    // For a 100 by 20 cell, the strip runs from x + 75 for 20 pixels, with a top inset of 4 and a
    // height of 12.
    return QRect(cell.left() + cell.width() * 3 / 4, cell.top() + 4, cell.width() / 5,
                 std::max(1, cell.height() - 8));
}

} // namespace

class StatusColumnTest : public QObject {
    Q_OBJECT
private slots:
    void barFillsTheCellAsFarAsTheTransferCame();
    void cellWithoutABarPaintsAsBefore();
    void tooltipShowsSpeedAndTimeLeft();
    void delegateAsksOnlyForItsOwnColumn();
    void conversionWithAKnownDurationHasABarItsPercentageAndATip();
};

void StatusColumnTest::barFillsTheCellAsFarAsTheTransferCame() {
    // These rows are at 0%, 100% and 50% of 1000 bytes.
    StatusList list({{StatusDownloading, 0, 1000, 10},
                     {StatusDownloading, 1000, 1000, 10},
                     {StatusDownloading, 500, 1000, 10}});
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    const QImage image = list.paint();
    const QColor highlight = list.view.palette().color(QPalette::Highlight);
    const double empty = Distance(image, EmptyStrip(list.cell(0)), highlight);
    const double full = Distance(image, EmptyStrip(list.cell(1)), highlight);
    // The full bar's strip must be at least twice as close to the highlight colour as the empty
    // bar's strip.
    QVERIFY2(full < empty / 2, qPrintable(QStringLiteral("%1 vs %2").arg(full).arg(empty)));
    // Half way: the filled part at the left looks like the full bar, the rest like the empty one.
    const QRect half = list.cell(2);
    // These 4-pixel strips sit at a quarter and three quarters of the cell width. At 50%, only the
    // left strip falls inside the filled part.
    const QRect left(half.left() + half.width() / 4, half.top() + 4, 4, half.height() - 8);
    const QRect right(half.left() + half.width() * 3 / 4, half.top() + 4, 4, half.height() - 8);
    // This is the same strip moved down into row 1, the full bar, by the difference between the
    // rows' tops.
    const QRect fullLeft = left.translated(0, list.cell(1).top() - half.top());
    QVERIFY(Distance(image, right, highlight) > Distance(image, fullLeft, highlight) * 2);
}

void StatusColumnTest::cellWithoutABarPaintsAsBefore() {
    // Finished and length-less transfers have no bar: painted by the delegate's base.
    StatusList list({{StatusOk, 1000, 1000, 10}, {StatusDownloading, 500, -1, 10}});
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    const QImage withDelegate = list.paint();
    // With the delegate removed, the view paints the cell itself, which gives the reference image
    // to compare pixel for pixel.
    list.view.setItemDelegateForColumn(ColumnStatus, nullptr);
    const QImage plain = list.paint();
    for (int row = 0; row < 2; ++row) {
        const QRect cell = list.cell(row);
        QCOMPARE(withDelegate.copy(cell), plain.copy(cell));
    }
}

void StatusColumnTest::tooltipShowsSpeedAndTimeLeft() {
    // 1 MiB was done in 1000 ms, which is 1024 KB/s. The remaining 3 MiB at that speed takes 3 s,
    // shown as "0:03 left". The finished row has no tip.
    StatusList list({{StatusDownloading, 1048576, 4194304, 1000}, {StatusOk, 1000, 1000, 10}});
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    QCOMPARE(list.tipAt(0), QStringLiteral("1024 KB/s - 0:03 left"));
    QCOMPARE(list.tipAt(1), QString());
}

void StatusColumnTest::conversionWithAKnownDurationHasABarItsPercentageAndATip() {
    StatusList list({{StatusConverting, 0, 0, 0},
                     {StatusConverting, 0, 0, 0},
                     {StatusDownloading, 1000, 1000, 10}});
    // 5 s of 10 s were converted in 2 s. That gives 50% and a speed of 2.5x, and the remaining 5 s
    // at 2.5x take 2 s.
    list.convert(0, 5000000, 10000000, 2000);
    // A total of 0 means no known duration, so the cell shows just "Converting" and no bar.
    list.convert(1, 5000000, 0, 2000);
    list.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list.view));
    // The cell says what the tip says after its percentage.
    QCOMPARE(list.text(0), QStringLiteral("Converting  50% - 2.5x - 0:02 left"));
    QCOMPARE(list.text(1), QStringLiteral("Converting"));
    const QImage image = list.paint();
    const QColor highlight = list.view.palette().color(QPalette::Highlight);
    // Half way: the right part looks like no bar, the left like the full bar of row 2.
    const QRect half = list.cell(0);
    const QRect left(half.left() + half.width() / 4, half.top() + 4, 4, half.height() - 8);
    const QRect right(half.left() + half.width() * 3 / 4, half.top() + 4, 4, half.height() - 8);
    const QRect fullLeft = left.translated(0, list.cell(2).top() - half.top());
    QVERIFY(Distance(image, right, highlight) > Distance(image, fullLeft, highlight) * 2);
    // The filled left strip must be closer to the highlight colour than the right strip.
    QVERIFY(Distance(image, left, highlight) < Distance(image, right, highlight) / 2);
    // Without a duration the cell is painted as before.
    list.view.setItemDelegateForColumn(ColumnStatus, nullptr);
    const QImage plain = list.paint();
    QCOMPARE(image.copy(list.cell(1)), plain.copy(list.cell(1)));
    // Puts back the delegate removed above, so the tooltips come from it again.
    InstallStatusCell(&list.view, list.state);
    // The tip repeats the cell's text minus its percentage.
    QCOMPARE(list.tipAt(0), QStringLiteral("2.5x - 0:02 left"));
    QCOMPARE(list.tipAt(1), QString());
}

void StatusColumnTest::delegateAsksOnlyForItsOwnColumn() {
    int fills = 0;
    int tips = 0;
    TListViewData view;
    view.lvdAddColumn(QStringLiteral("Source"), 200);
    view.lvdAddColumn(QStringLiteral("Status"), -1);
    // The delegate is built with a maximum of 100, a fill callback that returns row * 10 and a tip
    // callback. Both callbacks count their calls.
    view.setItemDelegateForColumn(1, new ProgressCellDelegate(
                                         100,
                                         [&](int row) {
                                             ++fills;
                                             return row * 10;
                                         },
                                         [&](int row) {
                                             ++tips;
                                             return QStringLiteral("tip %1").arg(row);
                                         },
                                         &view));
    view.resize(400, 200);
    view.lvdSetCount(3);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    // Resets the count after the show's own painting, so only the explicit render below is
    // counted.
    fills = 0;
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    view.viewport()->render(&painter);
    painter.end();
    // One request per row, each for the Status cell alone.
    QCOMPARE(fills, 3);
    const QPoint source = view.visualRect(view.model()->index(2, 0)).center();
    QHelpEvent onSource(QEvent::ToolTip, source, view.viewport()->mapToGlobal(source));
    QApplication::sendEvent(view.viewport(), &onSource);
    // A tooltip on the Source column must not reach the tip callback.
    QCOMPARE(tips, 0);
    const QPoint status = view.visualRect(view.model()->index(2, 1)).center();
    QHelpEvent onStatus(QEvent::ToolTip, status, view.viewport()->mapToGlobal(status));
    QApplication::sendEvent(view.viewport(), &onStatus);
    QCOMPARE(tips, 1);
    QVERIFY(QToolTip::isVisible());
    // The tip callback was asked for row 2, the hovered row.
    QCOMPARE(QToolTip::text(), QStringLiteral("tip 2"));
}

QTEST_MAIN(StatusColumnTest)
#include "StatusColumnTest.moc"
