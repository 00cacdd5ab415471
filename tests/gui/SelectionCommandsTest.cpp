// Delete on the focused row, and Delete, Stop and Resume on several selected rows, of the real
// main window.
#include <QAction>
#include <QItemSelectionModel>

#include "MainWindowFixture.h"
#include "entries/WorkerThread.h"

namespace {

// This is the prefix of every watch-page source in these tests, so Source("b") gives this prefix
// followed by "b".
constexpr const char* Watch = "http://www.youtube.com/watch?v=";

std::string Source(const std::string& name) {
    return Watch + name;
}

// Replaces the selection with whole rows and makes the first listed row the focused one. The list
// must not be empty, because its first element is dereferenced.
void Select(TFMain& window, std::initializer_list<int> rows) {
    QItemSelectionModel* selection = window.LVBook->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(window.LVBook->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves only the current index, leaving the selection just built intact.
    selection->setCurrentIndex(window.LVBook->model()->index(*rows.begin(), 0),
                               QItemSelectionModel::NoUpdate);
}

// Reads the sources straight from the entry list, so the comparisons check the data itself and not
// what the view shows.
std::vector<std::string> Sources(TFMain& window) {
    std::vector<std::string> sources;
    for (int row = 0; row < EntryCount(window.state().entryList.get()); ++row)
        sources.emplace_back(EntryAt(window.state().entryList.get(), row)->source);
    return sources;
}

// A stored unfinished status loads as Cancelled, so working statuses are given in memory, as a
// run would give them.
void SetWorking(TFMain& window, std::initializer_list<std::pair<int, EntryStatus>> rows) {
    for (const auto& [row, status] : rows)
        EntryAt(window.state().entryList.get(), row)->status.store(status);
    // Recomputes which actions are enabled. Without this call, Stop, Resume and Delete would keep
    // the states computed from the statuses at load time.
    window.UpdateCommandStates();
}

// Collects the text of each recorded message box, in the order the boxes were shown.
std::vector<std::string> Texts(const ShellRecorder& shell) {
    std::vector<std::string> texts;
    for (const ShellRecorder::Box& box : shell.boxes) texts.push_back(box.text);
    return texts;
}

} // namespace

class SelectionCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Every request is sent through a closed local proxy port, and the no_proxy variables are
        // removed so no host bypasses it. Any network access by a resumed run therefore fails.
        qputenv("http_proxy", "http://127.0.0.1:9");
        qunsetenv("no_proxy");
        qunsetenv("NO_PROXY");
    }
    // Each test function gets a fresh recorder, so its boxes, answer and hook never carry over
    // from the previous test.
    void init() { shell_ = std::make_unique<ShellRecorder>(); }
    void cleanup() { shell_.reset(); }

    // One entry: the question, then the row that took its place (or the new last row) is focused.
    void deleteOneEntryFocusesTheRowThatTookItsPlace_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("focused");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("focusAfter");
        // For example, "last of three" deletes row 2 and focus moves to the new last row, 1.
        // Deleting "the only one" leaves no rows, so focus becomes -1.
        QTest::newRow("middle of three")
            << 3 << 1 << QStringList{QStringLiteral("a"), QStringLiteral("c")} << 1;
        QTest::newRow("last of three")
            << 3 << 2 << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 1;
        QTest::newRow("first of three")
            << 3 << 0 << QStringList{QStringLiteral("b"), QStringLiteral("c")} << 0;
        QTest::newRow("the only one") << 1 << 0 << QStringList{} << -1;
    }
    void deleteOneEntryFocusesTheRowThatTookItsPlace() {
        QFETCH(int, entries);
        QFETCH(int, focused);
        QFETCH(QStringList, remaining);
        QFETCH(int, focusAfter);
        ProgramFolders folders;
        folders.writeSettings();
        std::vector<StoredEntry> stored;
        for (int i = 0; i < entries; ++i)
            stored.emplace_back(Source(std::string(1, char('a' + i))));
        folders.writeEntries(stored);
        auto window = StartMainWindow(folders);
        window->LVBook->lvdGoto(focused);
        // The list needs keyboard focus for the Delete key click to reach it.
        window->LVBook->setFocus();
        QVERIFY(window->DeleteEntry1->isEnabled());
        QTest::keyClick(window->LVBook, Qt::Key_Delete);
        // Exactly one box is shown, the question. Its default recorded answer lets the deletion go
        // ahead, as the checks below show.
        QCOMPARE(Texts(*shell_), std::vector<std::string>{"Delete Entry ?"});
        QCOMPARE(shell_->boxes[0].flags, int(MbOkCancel | MbIconQuestion));
        QCOMPARE(shell_->boxes[0].caption, std::string(AppTitle));
        std::vector<std::string> expected;
        for (const QString& name : remaining) expected.push_back(Source(name.toStdString()));
        QCOMPARE(Sources(*window), expected);
        QCOMPARE(window->LVBook->model()->rowCount(), int(expected.size()));
        QCOMPARE(window->LVBook->lvdIndexFocused(), focusAfter);
        for (int row = 0; row < int(expected.size()); ++row)
            QCOMPARE(CellText(*window, row, ColumnSource), QString::fromStdString(expected[row]));
    }

    // A processing entry is refused with its message; a Cancel keeps the entry; an entry that
    // began working while the question was open stays.
    void deleteOneEntryKeepsWhatMayNotGo() {
        ProgramFolders folders;
        folders.writeSettings();
        // Entry "b" is stored as Cancelled so that `SetWorking` can move it into each working
        // status in memory.
        folders.writeEntries({{Source("a")}, {Source("b"), SourceWatchPage, StatusCancelled}});
        auto window = StartMainWindow(folders);
        const std::vector<std::string> both = {Source("a"), Source("b")};
        // Each working status in turn must refuse the deletion with an information box, keep both
        // entries and leave focus on row 1.
        for (EntryStatus working :
             {StatusStarting, StatusGetVideoInfo, StatusDownloading, StatusConverting}) {
            shell_->boxes.clear();
            SetWorking(*window, {{1, working}});
            window->LVBook->lvdGoto(1);
            window->DeleteEntry1Click();
            QCOMPARE(Texts(*shell_), std::vector<std::string>{"Cannot delete a processing entry"});
            QCOMPARE(shell_->boxes[0].flags, int(MbOk | MbIconInformation));
            QCOMPARE(shell_->boxes[0].caption, std::string(AppTitle));
            QCOMPARE(Sources(*window), both);
            QCOMPARE(window->LVBook->lvdIndexFocused(), 1);
        }
        // Returns the entry to an ended status so the next deletion attempts reach the question.
        SetWorking(*window, {{1, StatusCancelled}});

        shell_->boxes.clear();
        // Answering Cancel to the question must keep the entry.
        shell_->answer = IdCancel;
        window->LVBook->lvdGoto(1);
        window->DeleteEntry1Click();
        QCOMPARE(Texts(*shell_), std::vector<std::string>{"Delete Entry ?"});
        QCOMPARE(Sources(*window), both);
        QCOMPARE(window->LVBook->lvdIndexFocused(), 1);

        // A Resume reaches the entry while the question is open.
        shell_->boxes.clear();
        shell_->answer = IdOk;
        VideoEntry* entry = EntryAt(window->state().entryList.get(), 1);
        // The hook runs while the question box is shown, so the entry is Starting by the time OK
        // comes back. The deletion must therefore check the status again after the question.
        shell_->onBox = [entry](const ShellRecorder::Box&) { entry->status.store(StatusStarting); };
        window->DeleteEntry1Click();
        // The hook is cleared so later boxes do not write to this entry.
        shell_->onBox = nullptr;
        QCOMPARE(Texts(*shell_), std::vector<std::string>{"Delete Entry ?"});
        QCOMPARE(Sources(*window), both);
        QCOMPARE(window->LVBook->model()->rowCount(), 2);
        SetWorking(*window, {{1, StatusCancelled}});

        // Without a focused row nothing is asked.
        shell_->boxes.clear();
        // Clearing the selection model also drops the current index, so no row is focused.
        window->LVBook->selectionModel()->clear();
        QCOMPARE(window->LVBook->lvdIndexFocused(), -1);
        window->DeleteEntry1Click();
        QVERIFY(shell_->boxes.empty());
        QCOMPARE(Sources(*window), both);
    }

    void deleteAsksOnceForEverySelectedRow_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(IdOk);
        QTest::newRow("Cancel") << int(IdCancel);
    }
    void deleteAsksOnceForEverySelectedRow() {
        QFETCH(int, answer);
        ProgramFolders folders;
        folders.writeSettings();
        folders.writeEntries(
            {{Source("a")}, {Source("b")}, {Source("c")}, {Source("d")}, {Source("e")}});
        auto window = StartMainWindow(folders);
        // Rows 0, 2 and 4 are "a", "c" and "e". One question names all three.
        Select(*window, {0, 2, 4});
        QVERIFY(window->DeleteEntry1->isEnabled());
        shell_->answer = answer;
        window->LVBook->setFocus();
        QTest::keyClick(window->LVBook, Qt::Key_Delete);
        QCOMPARE(Texts(*shell_), std::vector<std::string>{"Delete 3 entries ?"});
        QCOMPARE(shell_->boxes[0].flags, int(MbOkCancel | MbIconQuestion));
        if (answer == IdOk) {
            QCOMPARE(Sources(*window), (std::vector<std::string>{Source("b"), Source("d")}));
            QCOMPARE(window->LVBook->model()->rowCount(), 2);
            QCOMPARE(window->LVBook->lvdIndexFocused(), 0);
            QCOMPARE(CellText(*window, 1, ColumnSource), QString::fromStdString(Source("d")));
            // Entry "d" moved from row 4 to row 1, and its stored row number must follow it.
            QCOMPARE(EntryAt(window->state().entryList.get(), 1)->row.load(), 1);
        } else {
            // Cancel keeps all five entries.
            QCOMPARE(Sources(*window).size(), size_t{5});
        }
    }

    // Processing entries stay, with one message for all of them; the others are asked about.
    void deleteSkipsProcessingEntriesWithOneMessage() {
        ProgramFolders folders;
        folders.writeSettings();
        folders.writeEntries({{Source("busy1"), SourceWatchPage, StatusCancelled},
                              {Source("done1")},
                              {Source("busy2"), SourceLocalFile, StatusCancelled},
                              {Source("done2"), SourceWatchPage, StatusCancelled}});
        auto window = StartMainWindow(folders);
        // Rows 0 and 2 are working and rows 1 and 3 have ended. Both the message and the question
        // therefore count 2.
        SetWorking(*window, {{0, StatusDownloading}, {2, StatusConverting}});
        Select(*window, {0, 1, 2, 3});
        window->DeleteEntry2->trigger();
        // The refusal message comes before the question, and it is shown once for all processing
        // rows.
        QCOMPARE(Texts(*shell_), (std::vector<std::string>{"Cannot delete 2 processing entries",
                                                           "Delete 2 entries ?"}));
        QCOMPARE(shell_->boxes[0].flags, int(MbOk | MbIconInformation));
        QCOMPARE(Sources(*window), (std::vector<std::string>{Source("busy1"), Source("busy2")}));

        // Only processing entries selected: the message alone, nothing asked or deleted.
        shell_->boxes.clear();
        // After the deletion, rows 0 and 1 are busy1 and busy2, both still processing.
        Select(*window, {0, 1});
        window->DeleteEntry1Click();
        QCOMPARE(Texts(*shell_), std::vector<std::string>{"Cannot delete 2 processing entries"});
        QCOMPARE(Sources(*window).size(), size_t{2});
    }

    // Stop sets the flag of every selected entry it is enabled for; other entries keep theirs.
    void stopActsOnEverySelectedRow() {
        ProgramFolders folders;
        folders.writeSettings();
        folders.writeEntries({{Source("one"), SourceWatchPage, StatusCancelled},
                              {Source("two"), SourceWatchPage, StatusCancelled},
                              {Source("three"), SourceWatchPage, StatusCancelled},
                              {Source("done")}});
        auto window = StartMainWindow(folders);
        SetWorking(*window,
                   {{0, StatusDownloading}, {1, StatusGetVideoInfo}, {2, StatusDownloading}});
        // Row 2 is working but not selected, and row 3 is finished, so neither gets its flag set.
        // Resume is off because no selected row is one it may start.
        Select(*window, {0, 1, 3});
        QVERIFY(window->Stop1->isEnabled());
        QVERIFY(window->DeleteEntry1->isEnabled());
        QVERIFY(!window->Resume1->isEnabled());
        // Ctrl+T on the list runs Stop, as the flags checked below show.
        QTest::keyClick(window->LVBook, Qt::Key_T, Qt::ControlModifier);
        const EntryList* list = window->state().entryList.get();
        QCOMPARE(EntryAt(list, 0)->cancel.load(), 1);
        QCOMPARE(EntryAt(list, 1)->cancel.load(), 1);
        QCOMPARE(EntryAt(list, 2)->cancel.load(), 0);
        QCOMPARE(EntryAt(list, 3)->cancel.load(), 0);
    }

    // Resume starts every selected watch-page entry that ended and a local file whose conversion
    // failed; a finished entry is left alone.
    void resumeActsOnEverySelectedRow() {
        ProgramFolders folders;
        folders.writeSettings();
        folders.writeEntries({{Source("stopped"), SourceWatchPage, StatusCancelled},
                              {Source("missing"), SourceWatchPage, StatusCancelledNotFound},
                              {"/films/local.avi", SourceLocalFile, StatusConversionError},
                              {Source("done"), SourceWatchPage, StatusOk}});
        auto window = StartMainWindow(folders);
        // All four rows are selected: rows 0 to 2 may be resumed, and no row is working, so Stop
        // is off.
        Select(*window, {0, 1, 2, 3});
        QVERIFY(window->Resume1->isEnabled());
        QVERIFY(window->DeleteEntry1->isEnabled());
        QVERIFY(!window->Stop1->isEnabled());
        window->Resume2->trigger();
        EntryList* list = window->state().entryList.get();
        // A started worker waits for this thread at its first report, so it is still active here.
        QVERIFY(WorkerActive(EntryAt(list, 0)->worker));
        QVERIFY(WorkerActive(EntryAt(list, 1)->worker));
        QVERIFY(WorkerActive(EntryAt(list, 2)->worker));
        // The finished entry was left alone, so it has no active worker.
        QVERIFY(!WorkerActive(EntryAt(list, 3)->worker));
        // The resumed runs fail on the closed proxy port and on the missing file, and end on
        // their own.
        QVERIFY(WaitFor(
            [&] {
                return !EntryInUse(EntryAt(list, 0)) && !EntryInUse(EntryAt(list, 1)) &&
                       !EntryInUse(EntryAt(list, 2));
            },
            std::chrono::seconds(30),
            [] { QApplication::processEvents(QEventLoop::AllEvents, 10); }));
        // The watch pages cannot be fetched through the closed proxy. The missing local file ends
        // its run with a conversion error.
        QCOMPARE(EntryAt(list, 0)->status.load(), std::int16_t(StatusCancelledNotFound));
        QCOMPARE(EntryAt(list, 2)->status.load(), std::int16_t(StatusConversionError));
    }

private:
    // Owned for one test function at a time: created in `init` and destroyed in `cleanup`.
    std::unique_ptr<ShellRecorder> shell_;
};

QTEST_MAIN(SelectionCommandsTest)
#include "SelectionCommandsTest.moc"
