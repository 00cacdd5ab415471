// Work that reaches the window the desktop's ways: drops, Ctrl+V in the list, the clipboard's
// address in the Add Video Entry dialog, and what a command-line argument means.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "app/EntryDialog.h"
#include "app/WorkIntake.h"

namespace {

// The web address used for drops, pastes and arguments in these tests.
constexpr char Address[] = "http://www.youtube.com/watch?v=dropped";

// Handles pending events for up to 10 ms; WaitFor calls it between polls.
void Serve() {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// An entry's source text and kind, compared field by field by the defaulted ==.
struct Source {
    std::string text;
    int kind;
    bool operator==(const Source&) const = default;
};

// Reads every entry of the window's list, in list order.
std::vector<Source> Sources(TFMain& window) {
    std::vector<Source> sources;
    const EntryList* list = window.state().entryList.get();
    for (int i = 0; i < EntryCount(list); ++i)
        sources.push_back({EntryAt(list, i)->source, EntryAt(list, i)->sourceKind});
    return sources;
}

// Polls for up to 10 s, serving events, until the list holds exactly count entries; returns false
// on time-out.
bool WaitForEntries(TFMain& window, int count) {
    return WaitFor([&] { return EntryCount(window.state().entryList.get()) == count; },
                   std::chrono::seconds(10), Serve);
}

// Drags data over a place in the list and drops it there, as the desktop does; true when the
// window took the drag.
bool DropOnList(TFMain& window, QMimeData* data) {
    // In an item view, drags are received by the viewport, so the events go there, aimed at its
    // middle.
    QWidget* target = window.LVBook->viewport();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused enter means no drop is sent, as the desktop would not drop there either.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

WorkItem Item(WorkItem::Kind kind, const QString& text) {
    return {kind, text};
}

} // namespace

class WorkIntakeTest : public QObject {
    Q_OBJECT
private slots:
    // Downloads must never leave this machine: every request goes to a closed port.
    void initTestCase() {
        qputenv("http_proxy", "http://127.0.0.1:9");
        // no_proxy, in either case, can exempt hosts from the proxy, so both spellings are
        // cleared.
        qunsetenv("no_proxy");
        qunsetenv("NO_PROXY");
    }
    // A fresh recorder for each test; cleanup drops it and empties the clipboard, so copied text
    // from one test cannot reach the next.
    void init() { shell_ = std::make_unique<ShellRecorder>(); }
    void cleanup() {
        shell_.reset();
        QGuiApplication::clipboard()->clear();
    }

    void argumentsAreFilesOrAddresses();
    void droppedAndPastedDataGivesItems();
    void addressesAreRecognised();
    void dropAddsFilesAndAddresses();
    void dropOfNothingUsableIsRefused();
    void droppedTextThatIsNoAddressIsRefusedByTheAddressWay();
    void ctrlVInTheListAddsTheCopiedAddress();
    void addDialogOpensWithTheCopiedAddress();

private:
    std::unique_ptr<ShellRecorder> shell_;
};

void WorkIntakeTest::argumentsAreFilesOrAddresses() {
    Sandbox box;
    // A file whose name holds a space, and a folder whose name ends like a video, both in the
    // sandbox root, which is the base for relative arguments.
    const std::string file = box.write("clip one.mp4", "x");
    std::filesystem::create_directories(box.path("folder.mp4"));
    const QString base = QString::fromStdString(box.root().string());
    const QString absolute = QString::fromStdString(file);
    const struct {
        const char* name;
        QString argument;
        WorkItem expected;
    } rows[] = {
        {"relative file", QStringLiteral("clip one.mp4"), Item(WorkItem::LocalFile, absolute)},
        {"absolute file", absolute, Item(WorkItem::LocalFile, absolute)},
        {"file address", QUrl::fromLocalFile(absolute).toString(),
         Item(WorkItem::LocalFile, absolute)},
        {"web address", QString::fromLatin1(Address), Item(WorkItem::Address, QString::fromLatin1(Address))},
        {"missing file", QStringLiteral("gone.mp4"), Item(WorkItem::Address, QStringLiteral("gone.mp4"))},
        {"folder", QStringLiteral("folder.mp4"), Item(WorkItem::Address, QStringLiteral("folder.mp4"))},
    };
    // An existing file, given relatively, absolutely or as a file address, comes back as LocalFile
    // with its absolute path; a missing file and a folder come back as Address, with the text kept
    // as given.
    for (const auto& row : rows) {
        const WorkItem item = ArgumentWorkItem(row.argument, base);
        QVERIFY2(item.kind == row.expected.kind, row.name);
        QCOMPARE(item.text, row.expected.text);
    }
}

void WorkIntakeTest::droppedAndPastedDataGivesItems() {
    Sandbox box;
    const QString file = QString::fromStdString(box.write("a.mkv", "x"));
    const QString address = QString::fromLatin1(Address);
    // Each lambda returns a new QMimeData, which the loop below takes ownership of.
    const auto urls = [](const QList<QUrl>& list) {
        auto* data = new QMimeData;
        data->setUrls(list);
        return data;
    };
    const auto text = [](const QString& value) {
        auto* data = new QMimeData;
        data->setText(value);
        return data;
    };
    // Text is split into lines, each trimmed and blank ones dropped, so the second row's lines
    // give two addresses; a path or file address given as text gives a LocalFile.
    const struct {
        const char* name;
        QMimeData* data;
        QList<WorkItem> expected;
    } rows[] = {
        {"a file and an address as URLs", urls({QUrl::fromLocalFile(file), QUrl(address)}),
         {Item(WorkItem::LocalFile, file), Item(WorkItem::Address, address)}},
        {"lines of text, trimmed", text(QStringLiteral("  ") + address + QStringLiteral(" \r\n\n www.example.com/v\n")),
         {Item(WorkItem::Address, address), Item(WorkItem::Address, QStringLiteral("www.example.com/v"))}},
        {"a file's path as text", text(file), {Item(WorkItem::LocalFile, file)}},
        {"a file address as text", text(QUrl::fromLocalFile(file).toString()),
         {Item(WorkItem::LocalFile, file)}},
        {"blank text", text(QStringLiteral(" \n\t\n")), {}},
        {"no text and no URLs", new QMimeData, {}},
    };
    for (const auto& row : rows) {
        // Owns the current row's data, so it is deleted when the turn ends.
        const std::unique_ptr<QMimeData> owned(row.data);
        const QList<WorkItem> items = MimeWorkItems(row.data);
        // The sizes are compared first, which keeps the indexing into expected in range below.
        QVERIFY2(items.size() == row.expected.size(), row.name);
        for (int i = 0; i < items.size(); ++i) {
            QVERIFY2(items[i].kind == row.expected[i].kind, row.name);
            QCOMPARE(items[i].text, row.expected[i].text);
        }
    }
}

void WorkIntakeTest::addressesAreRecognised() {
    const struct {
        const char* text;
        bool address;
    } rows[] = {
        {"http://www.youtube.com/watch?v=x", true},
        {"  HTTPS://example.com/video \n", true},
        {"www.example.com/watch", true},
        {"http://", false},
        {"ftp://example.com/file", false},
        {"example.com", false},
        {"http://a b", false},
        {"http://a\nhttp://b", false},
        {"", false},
    };
    for (const auto& row : rows)
        QVERIFY2(LooksLikeAddress(QString::fromUtf8(row.text)) == row.address, row.text);
}

void WorkIntakeTest::dropAddsFilesAndAddresses() {
    ProgramFolders folders;
    folders.writeSettings();
    const std::string file = folders.path("home movie.avi");
    Sandbox::read(file);
    // A file with a space in its name; its content is no real video, since only the entry's source
    // is checked.
    std::ofstream(file) << "not really a video";
    auto window = StartMainWindow(folders);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file)), QUrl(QString::fromLatin1(Address))});
    QVERIFY(DropOnList(*window, &data));
    QVERIFY(WaitForEntries(*window, 2));
    // In drop order, the file keeps SourceLocalFile and the web address becomes SourceWatchPage.
    const std::vector<Source> expected = {{file, SourceLocalFile}, {Address, SourceWatchPage}};
    QVERIFY(Sources(*window) == expected);
    QVERIFY(shell_->boxes.empty());
    // Focus moves to the last entry added, index 1.
    QCOMPARE(window->LVBook->lvdIndexFocused(), 1);
}

void WorkIntakeTest::dropOfNothingUsableIsRefused() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    QMimeData data;
    // Only an unknown MIME type is offered, so the drag enter is refused and no drop follows.
    data.setData(QStringLiteral("application/octet-stream"), QByteArray("bytes"));
    QVERIFY(!DropOnList(*window, &data));
    // Lets any posted work run before the entries are counted.
    Serve();
    QCOMPARE(EntryCount(window->state().entryList.get()), 0);
}

void WorkIntakeTest::droppedTextThatIsNoAddressIsRefusedByTheAddressWay() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    QMimeData data;
    data.setText(QStringLiteral("just some words"));
    // Plain text is accepted at drag time; the address check comes later and shows
    // InvalidUrlMessage instead of adding an entry.
    QVERIFY(DropOnList(*window, &data));
    QVERIFY(WaitFor([&] { return !shell_->boxes.empty(); }, std::chrono::seconds(10), Serve));
    QCOMPARE(shell_->boxes[0].text, std::string(InvalidUrlMessage));
    QCOMPARE(EntryCount(window->state().entryList.get()), 0);
}

void WorkIntakeTest::ctrlVInTheListAddsTheCopiedAddress() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(Address));

    // In the address edit, Ctrl+V pastes into the edit and adds nothing.
    QTest::keyClick(window->EVideoEntry, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window->EVideoEntry->text(), QString::fromLatin1(Address));
    QCOMPARE(EntryCount(window->state().entryList.get()), 0);

    // With the list focused, the same key adds the copied address as an entry.
    QTest::keyClick(window->LVBook, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(WaitForEntries(*window, 1));
    QVERIFY(Sources(*window) == (std::vector<Source>{{Address, SourceWatchPage}}));
}

void WorkIntakeTest::addDialogOpensWithTheCopiedAddress() {
    ProgramFolders folders;
    folders.writeSettings();
    auto window = StartMainWindow(folders);
    // A copied address appears in the dialog's field trimmed; a sentence or an empty clipboard
    // leaves the field empty.
    const struct {
        const char* clipboard;
        const char* shown;
    } rows[] = {
        {"  http://www.youtube.com/watch?v=copied \n", "http://www.youtube.com/watch?v=copied"},
        {"a sentence, not an address", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(row.clipboard));
        // The marker remains if the dialog never opens, which fails the compare.
        QString shown = QStringLiteral("<not opened>");
        WhenModalOpens<TFEEntry>([&](TFEEntry* dialog) {
            shown = dialog->EdURL->text();
            // Rejecting adds nothing, which the count after all rows confirms.
            dialog->reject();
        });
        window->AddVideo1Click();
        QCOMPARE(shown, QString::fromUtf8(row.shown));
    }
    QCOMPARE(EntryCount(window->state().entryList.get()), 0);
}

QTEST_MAIN(WorkIntakeTest)
#include "WorkIntakeTest.moc"
