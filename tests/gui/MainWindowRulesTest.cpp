// The main window's pure rules: its size, which commands the focused entry enables, and where
// the data folder is.
#include <QPalette>
#include <QStandardPaths>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "app/CommandStates.h"
#include "app/DesktopLook.h"
#include "app/WindowSize.h"
#include "common/Sandbox.h"
#include "entries/VideoEntry.h"
#include "store/DataFolder.h"
#include "support/Strings.h"

// Checks the main window's rules as plain functions, without a window. Each slot that has a
// companion ending in _data is data-driven: QtTest runs it once for every row that the companion
// adds, and QFETCH reads that row's columns by name.
class MainWindowRulesTest : public QObject {
    Q_OBJECT
private slots:
    void outerSizeFollowsTheWidth_data();
    void outerSizeFollowsTheWidth();
    void innerSizeLeavesTheFrameAndCaption();
    void commandStatesForEveryStatusAndKind_data();
    void commandStatesForEveryStatusAndKind();
    void focusedRowIsClampedIntoTheList_data();
    void focusedRowIsClampedIntoTheList();
    void portableProgramFolderIsTheDataFolder();
    void withoutMarkerThePerUserFolderIsCreated();
    void resultsGoToTheVideosFolderUnlessPortable();
    void markerThatIsAFolderDoesNotCount();
    void joinFolderAddsOneSeparator_data();
    void joinFolderAddsOneSeparator();
    void contrastRatioSpansOneToTwentyOne();
    void linkColourReadsOnItsBackground_data();
    void linkColourReadsOnItsBackground();
    void openingSizeNeverExceedsTheScreen_data();
    void openingSizeNeverExceedsTheScreen();
    void savedFrameIsPlacedInsideTheScreen_data();
    void savedFrameIsPlacedInsideTheScreen();
    void dialogsGrowOnlyWithLargerFonts_data();
    void dialogsGrowOnlyWithLargerFonts();
};

// Black against white rounds to 21, and swapping the two colours gives the same ratio. A colour
// against itself gives exactly 1.0, so the ratio spans one to twenty-one.
void MainWindowRulesTest::contrastRatioSpansOneToTwentyOne() {
    QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white)), 21);
    QCOMPARE(ContrastRatio(Qt::white, Qt::black), ContrastRatio(Qt::black, Qt::white));
    QCOMPARE(ContrastRatio(QColor(0x33, 0x66, 0x99), QColor(0x33, 0x66, 0x99)), 1.0);
}

// Each row gives a window background, a link colour, and whether ReadableLinkColour must return
// that link colour unchanged. Rows marked false expect a replacement colour instead.
void MainWindowRulesTest::linkColourReadsOnItsBackground_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("link");
    QTest::addColumn<bool>("kept");
    QTest::newRow("blue on white") << QColor(Qt::white) << QColor(0, 0, 255) << true;
    QTest::newRow("light blue on a dark grey") << QColor(0x20, 0x20, 0x20)
                                               << QColor(0x8a, 0xb4, 0xf8) << true;
    QTest::newRow("dark blue on black") << QColor(Qt::black) << QColor(0, 0, 255) << false;
    QTest::newRow("dark blue on a dark grey") << QColor(0x31, 0x36, 0x3b)
                                              << QColor(0x29, 0x80, 0xb9) << false;
    QTest::newRow("pale blue on white") << QColor(Qt::white) << QColor(0xb0, 0xc8, 0xff) << false;
}

// For every row, the returned colour must reach a ratio of 4.5 against the window background. It
// must equal the given link only when the row says kept, and its HSL hue must lie within 2 of the
// link's hue.
void MainWindowRulesTest::linkColourReadsOnItsBackground() {
    QFETCH(QColor, window);
    QFETCH(QColor, link);
    QFETCH(bool, kept);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Link, link);
    const QColor shown = ReadableLinkColour(palette);
    // On failure, QVERIFY2 prints the returned colour's name, so the replacement that was tried
    // can be seen.
    QVERIFY2(ContrastRatio(shown, window) >= 4.5, qPrintable(shown.name()));
    QCOMPARE(shown == link, kept);
    // Still recognisably the link's hue.
    QVERIFY(qAbs(shown.toHsl().hslHue() - link.toHsl().hslHue()) <= 2);
}

// The rows agree with taking, for each dimension, the larger of 589x421 and the contents, then at
// most the available area. For example, in "both" the width stays 700 because it fits in 794,
// while the height of 480 drops to 375.
void MainWindowRulesTest::openingSizeNeverExceedsTheScreen_data() {
    QTest::addColumn<QSize>("contents");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("opening");
    QTest::newRow("as designed") << QSize(450, 300) << QSize(1914, 1055) << QSize(589, 421);
    QTest::newRow("a larger font") << QSize(700, 480) << QSize(1914, 1055) << QSize(700, 480);
    QTest::newRow("a small screen") << QSize(450, 300) << QSize(394, 275) << QSize(394, 275);
    QTest::newRow("both") << QSize(700, 480) << QSize(794, 375) << QSize(700, 375);
}

void MainWindowRulesTest::openingSizeNeverExceedsTheScreen() {
    QFETCH(QSize, contents);
    QFETCH(QSize, available);
    QFETCH(QSize, opening);
    QCOMPARE(OpeningSize(QSize(589, 421), contents, available), opening);
}

// Every row is placed into QRect(0, 32, 1024, 736), whose bottom edge is at 768.
void MainWindowRulesTest::savedFrameIsPlacedInsideTheScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("placed");
    // The available area of a 1024x768 screen under a 32-pixel panel at the top.
    QTest::newRow("inside stays") << QRect(100, 100, 600, 400) << QRect(100, 100, 600, 400);
    QTest::newRow("under the panel") << QRect(100, 0, 600, 400) << QRect(100, 32, 600, 400);
    // The frame is moved left until its right edge meets 1024: 1024 - 600 = 424. The "off the
    // bottom" row works the same way vertically: 768 - 400 = 368.
    QTest::newRow("off the right") << QRect(900, 100, 600, 400) << QRect(424, 100, 600, 400);
    QTest::newRow("off the bottom") << QRect(100, 700, 600, 400) << QRect(100, 368, 600, 400);
    // A frame larger than the area in both dimensions comes back as the area itself.
    QTest::newRow("larger than it") << QRect(-50, -50, 2000, 900) << QRect(0, 32, 1024, 736);
}

void MainWindowRulesTest::savedFrameIsPlacedInsideTheScreen() {
    QFETCH(QRect, frame);
    QFETCH(QRect, placed);
    QCOMPARE(PlacedInside(frame, QRect(0, 32, 1024, 736)), placed);
}

// The rows agree with a line height of 15 or less giving a scale of 1.0, so a 13-pixel line does
// not shrink dialogs. Taller lines give lineHeight / 15; for example, 20 gives about 1.33.
void MainWindowRulesTest::dialogsGrowOnlyWithLargerFonts_data() {
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<double>("scale");
    QTest::newRow("8 pt") << 13 << 1.0;
    QTest::newRow("9 pt") << 15 << 1.0;
    QTest::newRow("12 pt") << 20 << 20.0 / 15;
    QTest::newRow("14 pt") << 23 << 23.0 / 15;
}

void MainWindowRulesTest::dialogsGrowOnlyWithLargerFonts() {
    QFETCH(int, lineHeight);
    QFETCH(double, scale);
    // QCOMPARE on doubles compares fuzzily, so 20.0 / 15 matches even if DialogScaleFor computes
    // the value in another order.
    QCOMPARE(DialogScaleFor(lineHeight), scale);
}

// The rows agree with the width being clamped to between 400 and 1600 and the height being three
// quarters of it, truncated. For example, 595 * 3 / 4 = 446.25 gives 446, 801 gives 600, 250
// becomes 400 and gives 300, and 2000 becomes 1600 and gives 1200.
void MainWindowRulesTest::outerSizeFollowsTheWidth_data() {
    QTest::addColumn<int>("designed");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("as designed") << 595 << 595 << 446;
    QTest::newRow("lower bound") << 400 << 400 << 300;
    QTest::newRow("upper bound") << 1600 << 1600 << 1200;
    QTest::newRow("below the bound") << 250 << 400 << 300;
    QTest::newRow("above the bound") << 2000 << 1600 << 1200;
    QTest::newRow("inside, truncated") << 801 << 801 << 600;
}

void MainWindowRulesTest::outerSizeFollowsTheWidth() {
    QFETCH(int, designed);
    QFETCH(int, width);
    QFETCH(int, height);
    const WindowSize size = OuterWindowSize(designed);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
}

// The inner width is 6 less than the outer 595. The height loses two frame edges and the caption.
void MainWindowRulesTest::innerSizeLeavesTheFrameAndCaption() {
    QCOMPARE(DesignedOuterWidth, 595);
    const WindowSize inner = InnerWindowSize(OuterWindowSize(DesignedOuterWidth));
    QCOMPARE(inner.width, 589);
    QCOMPARE(inner.height, 446 - 2 * WindowFrameWidth - WindowCaptionHeight);
}

// The columns are whether an entry is focused, its status, and its kind, followed by the four
// command states expected for them.
void MainWindowRulesTest::commandStatesForEveryStatusAndKind_data() {
    QTest::addColumn<bool>("hasEntry");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("deleteEntry");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("resume");

    // The row names and values use W for a watch page and L for a local file.
    const int W = SourceWatchPage;
    const int L = SourceLocalFile;
    QTest::newRow("no entry") << false << 0 << W << false << false << false << false;
    // Every unfinished entry can be stopped, also a local file that waits or converts.
    for (int status = StatusStarting; status <= StatusConverting; ++status) {
        // addRow formats the status number into the row name, which keeps every generated row name
        // distinct.
        QTest::addRow("working %d, watch page", status)
            << true << status << W << false << false << true << false;
        QTest::addRow("working %d, local file", status)
            << true << status << L << false << false << true << false;
    }
    QTest::newRow("OK, watch page") << true << int(StatusOk) << W << true << true << false << false;
    QTest::newRow("OK, local file") << true << int(StatusOk) << L << true << true << false << false;
    for (int status = StatusCancelled; status <= StatusConversionError; ++status) {
        QTest::addRow("ended %d, watch page", status)
            << true << status << W << false << true << false << true;
    }
    // A stopped local file converts again, and so does a failed one (FFmpeg installed since).
    QTest::newRow("cancelled, local file")
        << true << int(StatusCancelled) << L << false << true << false << true;
    // Unlike the other ended statuses of a local file, "not found" leaves Resume disabled.
    QTest::newRow("cancelled (not found), local file")
        << true << int(StatusCancelledNotFound) << L << false << true << false << false;
    QTest::newRow("conversion error, local file")
        << true << int(StatusConversionError) << L << false << true << false << true;
    // A negative status counts as working, so only Stop is enabled, whatever the kind.
    QTest::newRow("negative counts as working")
        << true << -3 << W << false << false << true << false;
    QTest::newRow("negative counts as working, local file")
        << true << -3 << L << false << false << true << false;
    // A status above the known ones counts as ended. For a watch page that enables Delete and
    // Resume.
    QTest::newRow("above 8 counts as ended") << true << 9 << W << false << true << false << true;
    // For a local file the same out-of-range status enables only Delete. 30000 still fits in the
    // int16_t that CommandStatesFor takes.
    QTest::newRow("far above 8, local file")
        << true << 30000 << L << false << true << false << false;
}

void MainWindowRulesTest::commandStatesForEveryStatusAndKind() {
    QFETCH(bool, hasEntry);
    QFETCH(int, status);
    QFETCH(int, kind);
    QFETCH(bool, play);
    QFETCH(bool, deleteEntry);
    QFETCH(bool, stop);
    QFETCH(bool, resume);
    // The columns are int for QtTest, so the values are narrowed back to the int16_t types that
    // CommandStatesFor takes.
    const CommandStates states = CommandStatesFor(hasEntry, static_cast<std::int16_t>(status),
                                                  static_cast<std::int16_t>(kind));
    QCOMPARE(states.play, play);
    QCOMPARE(states.deleteEntry, deleteEntry);
    QCOMPARE(states.stop, stop);
    QCOMPARE(states.resume, resume);
}

// The rows agree with these rules: an empty list gives -1 whatever the focus, and -1 stays -1. A
// focus past the end gives the last row (9 in a list of 5 gives 4), and any other negative gives 0
// (-7 gives 0).
void MainWindowRulesTest::focusedRowIsClampedIntoTheList_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("row");
    QTest::newRow("empty list") << 0 << 0 << -1;
    QTest::newRow("empty list, no focus") << 0 << -1 << -1;
    QTest::newRow("no focus") << 5 << -1 << -1;
    QTest::newRow("inside") << 5 << 3 << 3;
    QTest::newRow("first") << 5 << 0 << 0;
    QTest::newRow("beyond the last") << 5 << 9 << 4;
    QTest::newRow("other negative") << 5 << -7 << 0;
}

void MainWindowRulesTest::focusedRowIsClampedIntoTheList() {
    QFETCH(int, count);
    QFETCH(int, focused);
    QFETCH(int, row);
    QCOMPARE(FocusedEntryRow(count, focused), row);
}

// A file named "portable" in the program folder makes DataFolderFor return 1 and give that folder
// itself as the data folder.
void MainWindowRulesTest::portableProgramFolderIsTheDataFolder() {
    Sandbox box;
    box.write("portable", "");
    char out[ProgramPathBufferSize];
    QCOMPARE(DataFolderFor(box.root().c_str(), out), 1);
    QCOMPARE(std::string(out), box.root().string());

    const std::string withSeparator = box.root().string() + "/";
    // A trailing separator on the program folder is dropped from the result, so both calls give
    // the same path.
    QCOMPARE(DataFolderFor(withSeparator.c_str(), out), 1);
    QCOMPARE(std::string(out), box.root().string());
}

// Installed, the desktop's videos folder (from its user-dirs file, else ~/Videos) plus Vidferry;
// portable, the Download folder beside the program. Nothing is made here.
void MainWindowRulesTest::resultsGoToTheVideosFolderUnlessPortable() {
    Sandbox box;
    // HOME and XDG_CONFIG_HOME are saved before being pointed into the sandbox. They are put back
    // before any QCOMPARE, because a failing QCOMPARE returns from the test early and would leave
    // them changed for the tests that follow.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QByteArray::fromStdString(box.path("home")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(box.path("config")));
    std::filesystem::create_directories(box.path("program"));
    std::filesystem::create_directories(box.path("config"));
    char out[ProgramPathBufferSize];
    DefaultDestinationFor(box.path("program").c_str(), "/data", out);
    const std::string plain = out;
    // The user-dirs line names the videos folder through $HOME. The expected result shows $HOME
    // expanded to the sandbox home.
    box.write("config/user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    DefaultDestinationFor(box.path("program").c_str(), "/data", out);
    const std::string named = out;
    // Once the marker exists, the destination becomes the second argument plus "/Download", and
    // the home folders no longer matter.
    box.write("program/portable", "");
    DefaultDestinationFor(box.path("program").c_str(), "/data", out);
    const std::string portable = out;
    qputenv("HOME", savedHome);
    // qgetenv gives a null QByteArray for an unset variable, so a variable that was unset before
    // is unset again rather than set to empty.
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);

    QCOMPARE(plain, box.path("home") + "/Videos/Vidferry");
    QCOMPARE(named, box.path("home") + "/Filme/Vidferry");
    QCOMPARE(portable, std::string("/data/Download"));
    // The defaults are only computed: none of the three calls creates the videos folder.
    QVERIFY(!std::filesystem::exists(box.path("home/Videos")));
}

void MainWindowRulesTest::withoutMarkerThePerUserFolderIsCreated() {
    Sandbox program;
    Sandbox home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path("share")));
    char out[ProgramPathBufferSize];
    // Both the result and the expected path are read while XDG_DATA_HOME still points into the
    // sandbox, before it is restored.
    const int result = DataFolderFor(program.root().c_str(), out);
    const std::string expected =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);

    QCOMPARE(result, 1);
    QCOMPARE(std::string(out), expected);
    // rfind with a position of 0 returns 0 only when the string starts with the sandbox share
    // folder, so this is a starts-with check.
    QVERIFY(std::string(out).rfind(home.path("share"), 0) == 0);
    QVERIFY(std::filesystem::is_directory(out));
    // Without the marker, no Download folder appears beside the program.
    QVERIFY(!std::filesystem::exists(program.path("Download")));
}

void MainWindowRulesTest::markerThatIsAFolderDoesNotCount() {
    Sandbox program;
    Sandbox home;
    // A directory named "portable" is not taken as the marker. The data folder therefore falls
    // back to the per-user location under the sandbox share folder.
    std::filesystem::create_directory(program.path("portable"));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path("share")));
    char out[ProgramPathBufferSize];
    DataFolderFor(program.root().c_str(), out);
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    QVERIFY(std::string(out) != program.root().string());
    QVERIFY(std::string(out).rfind(home.path("share"), 0) == 0);
}

void MainWindowRulesTest::joinFolderAddsOneSeparator_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    // The rows show that a trailing separator on the folder is not doubled, that "/" joins "x" to
    // give "/x", and that a name with its own separator is kept whole.
    QTest::newRow("plain") << "/a/b"
                           << "options.dat"
                           << "/a/b/options.dat";
    QTest::newRow("trailing separator") << "/a/b/"
                                        << "options.dat"
                                        << "/a/b/options.dat";
    QTest::newRow("root") << "/"
                          << "x"
                          << "/x";
    QTest::newRow("name with folder") << "/p"
                                      << "help/index.html"
                                      << "/p/help/index.html";
}

void MainWindowRulesTest::joinFolderAddsOneSeparator() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    char out[ProgramPathBufferSize];
    // Each toUtf8() temporary lives until the end of the full expression, so the constData
    // pointers stay valid throughout the call.
    JoinFolder(out, folder.toUtf8().constData(), name.toUtf8().constData());
    QCOMPARE(QString::fromUtf8(out), joined);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(MainWindowRulesTest)
#include "MainWindowRulesTest.moc"
