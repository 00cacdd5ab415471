// Why an entry ended badly, as the window shows it: the Status cell's tooltip and Details.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "MainWindowFixture.h"
#include "app/EntryDetails.h"
#include "common/FakeSite.h"

class EntryDetailsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statusCellShowsTheReasonAsItsTooltip();
    void detailsShowsSourceStatusAndReason();
    void detailsNeedsAFocusedEntry();
    void aRunThatEndsBadlyTellsWhyInTheTooltip();

private:
    std::unique_ptr<ShellRecorder> shell_;
    std::unique_ptr<ProgramFolders> folders_;
    std::unique_ptr<TFMain> window_;

    VideoEntry* entry(int row) { return EntryAt(window_->state().entryList.get(), row); }
    QString toolTip(int row, int column) { return ShownToolTip(*window_, row, column); }
};

void EntryDetailsTest::init() {
    shell_ = std::make_unique<ShellRecorder>();
    folders_ = std::make_unique<ProgramFolders>();
    folders_->writeSettings();
    folders_->writeEntries({StoredEntry("http://www.youtube.com/watch?v=gone", SourceWatchPage,
                                        StatusCancelledNotFound, "Gone Clip"),
                            StoredEntry("http://www.youtube.com/watch?v=clip", SourceWatchPage,
                                        StatusOk, "Fake Clip One")});
    window_ = StartMainWindow(*folders_);
    QVERIFY(window_->hasActivated());
    SetEntryReason(entry(0), "the server answered with HTTP status 404");
    entry(1)->range = {60000, 90500};
}

void EntryDetailsTest::cleanup() {
    window_.reset();
    folders_.reset();
    shell_.reset();
}

void EntryDetailsTest::statusCellShowsTheReasonAsItsTooltip() {
    const QString reason = QStringLiteral("the server answered with HTTP status 404");
    QCOMPARE(toolTip(0, ColumnStatus), reason);
    // The cell says it too, after its status text.
    QCOMPARE(CellText(*window_, 0, ColumnStatus),
             QStringLiteral("Cancelled (not found): ") + reason);
    // Other cells of that row show at most their own whole text.
    QVERIFY(toolTip(0, ColumnSource) != reason);
    QVERIFY(toolTip(0, ColumnName) != reason);
    // No reason, no tooltip: "OK" shows whole.
    QCOMPARE(toolTip(1, ColumnStatus), QString());
    // A new run clears the reason, and with it the tooltip.
    SetEntryReason(entry(0), "");
    QCOMPARE(toolTip(0, ColumnStatus), QString());
    QToolTip::hideText();
}

void EntryDetailsTest::detailsShowsSourceStatusAndReason() {
    const struct {
        int row;
        std::string text;
    } rows[] = {
        {0, "http://www.youtube.com/watch?v=gone\n\nStatus: Cancelled (not found)\n"
            "Reason: the server answered with HTTP status 404"},
        {1, "http://www.youtube.com/watch?v=clip\nPart: 1:00 to 1:30.500\n\nStatus: OK"},
    };
    for (const auto& row : rows) {
        window_->LVBook->lvdGoto(row.row);
        QApplication::processEvents();
        QVERIFY(window_->Details1->isEnabled());
        shell_->boxes.clear();
        window_->Details1->trigger();
        QCOMPARE(shell_->boxes.size(), std::size_t{1});
        QCOMPARE(shell_->boxes[0].text, row.text);
        QCOMPARE(shell_->boxes[0].caption, std::string(AppTitle));
        QCOMPARE(shell_->boxes[0].flags, MbOk | MbIconInformation);
    }
}

void EntryDetailsTest::detailsNeedsAFocusedEntry() {
    window_.reset();
    folders_->writeEntries({});
    window_ = StartMainWindow(*folders_);
    QVERIFY(window_->hasActivated());
    QVERIFY(!window_->Details1->isEnabled());
    shell_->boxes.clear();
    window_->Details1->trigger();
    QVERIFY(shell_->boxes.empty());
}

// The whole way: a watch page whose stream is gone, fetched from the fake site by a real run.
// (A page without a video would go on to the extractor, whose words depend on the machine.)
void EntryDetailsTest::aRunThatEndsBadlyTellsWhyInTheTooltip() {
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    window_->EVideoEntry->setText(QString::fromStdString(FakeSite::watchUrl("gone")));
    window_->BDownloadClick();
    QCOMPARE(window_->LVBook->lvdGetCount(), 3);
    QVERIFY(WaitFor([&] { return entry(2)->status.load() == StatusCancelledNotFound; },
                    std::chrono::seconds(30),
                    [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
    QApplication::processEvents();
    const QString reason = QStringLiteral("the server answered with HTTP status 404");
    QCOMPARE(toolTip(2, ColumnStatus), reason);
    QToolTip::hideText();
    window_->LVBook->lvdGoto(2);
    QApplication::processEvents();
    shell_->boxes.clear();
    window_->Details1->trigger();
    QCOMPARE(shell_->boxes.size(), std::size_t{1});
    QCOMPARE(shell_->boxes[0].text,
             FakeSite::watchUrl("gone") + "\n\nStatus: Cancelled (not found)\nReason: " +
                 reason.toStdString());
}

QTEST_MAIN(EntryDetailsTest)
#include "EntryDetailsTest.moc"
