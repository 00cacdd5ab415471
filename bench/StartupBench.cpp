// Start-up of the program up to its first painted list with 30,000 entries against start-up with
// none, in the same run: a fresh process each time (from its start to the first paint of the list
// with every row, and its resident memory then), and the window alone inside one process. Also
// the time to bring the last row into view. Rounds in ABBA order; prints medians and minimums in
// milliseconds and the ratios; run with QT_QPA_PLATFORM=offscreen or on a display.
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AbbaRounds.h"
#include "ResidentMemory.h"
#include "app/MainWindow.h"
#include "app/ShellHooks.h"
#include "common/Sandbox.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"
#include "site/UpdateCheck.h"
#include "store/EntryListFile.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/PtrList.h"

// The spawned child gets this process's environment through this, so a setting such as
// QT_QPA_PLATFORM reaches it too.
extern char** environ;

namespace {

// The subject side's entry count; every comparison below sets it against a list with no entries.
constexpr int ManyEntries = MaxEntries;
// The round count passed to AbbaRounds for both the process comparison and the in-process window
// comparison.
constexpr int Rounds = 7;

// Counts the paints of one widget that happen after a condition holds.
class PaintWatch : public QObject {
public:
    // The condition is checked on each paint, so a paint that comes before it holds is ignored
    // rather than counted.
    explicit PaintWatch(std::function<bool()> armed) : armed_(std::move(armed)) {}
    bool painted = false;

protected:
    // Sets the flag only for a Paint event while the condition holds. The flag stays set until a
    // caller clears it. The base call lets the event go on to the viewport.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && armed_()) painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> armed_;
};

// Prepares a program folder and a data folder in the sandbox. The saved settings have tips off and
// the last update check day set to today. The list holds `entries` made-up videos. Presets cycle
// through 1..24 and statuses through four values from StatusOk, so entry 25 gets preset 2 and
// status StatusOk + 1.
void WriteFolders(const Sandbox& box, int entries) {
    std::filesystem::create_directories(box.path("program"));
    std::filesystem::create_directories(box.path("data"));
    AppSettings settings{};
    SetDefaultSettings(&settings);
    settings.showTips = 0;
    settings.lastUpdateCheckDay = TodayDayNumber();
    SaveSettings(&settings, box.path(std::string("data/") + SettingsFileName).c_str());

    OwnedEntryList list(CreateEntryList());
    for (int i = 0; i < entries; ++i) {
        const std::string source = "http://www.youtube.com/watch?v=clip" + std::to_string(i);
        VideoEntry* entry = NewVideoEntry(source.c_str());
        entry->preset = static_cast<std::int16_t>(1 + i % 24);
        entry->status.store(static_cast<std::int16_t>(StatusOk + i % 4));
        const std::string title = "A video title number " + std::to_string(i);
        SetEntryTitle(entry, title.c_str());
        const std::string output = "/home/user/Download/" + title + ".avi";
        SetEntryOutputPath(entry, output.c_str());
        PtrList_Add(list->entries, entry);
    }
    // Numbering runs once, after all the entries are added and before the list is saved.
    RenumberEntries(list.get());
    SaveEntryList(list.get(), box.path(std::string("data/") + EntryListFileName).c_str());
}

// Each pass processes events for at most 5 ms and then checks the condition again. There is no
// timeout, so a condition that never holds keeps this looping.
void ServeUntil(const std::function<bool()>& done) {
    while (!done()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Run {
    double firstPaintMs;
    double gotoLastMs;
};

// The clock starts before the window is built, so the time includes the constructor reading the
// prepared folders. The watch counts a paint only after activation and once the list holds all
// `entries` rows.
Run StartOnce(int entries) {
    Sandbox box;
    WriteFolders(box, entries);
    QElapsedTimer clock;
    clock.start();
    auto window =
        std::make_unique<TFMain>(MainWindowSetup{box.path("program"), box.path("data"), {}});
    TFMain* raw = window.get();
    PaintWatch watch(
        [raw, entries] { return raw->hasActivated() && raw->LVBook->lvdGetCount() == entries; });
    window->LVBook->viewport()->installEventFilter(&watch);
    window->show();
    ServeUntil([&watch] { return watch.painted; });
    const double firstPaint = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    // With no entries, the time to reach the last row stays 0.
    double gotoLast = 0;
    if (entries > 0) {
        // Focus first goes to the top row. The two passes that follow let the resulting paints
        // through, so the old watch is cleared after them.
        window->LVBook->lvdGoto(0);
        ServeUntil([] { return true; });
        QApplication::processEvents();
        watch.painted = false;
        // The new watch counts a paint only when the scroll bar is at its maximum and focus is on
        // the last index (29,999 for 30,000 entries).
        PaintWatch atEnd([raw, entries] {
            return raw->LVBook->verticalScrollBar()->value() ==
                       raw->LVBook->verticalScrollBar()->maximum() &&
                   raw->LVBook->lvdIndexFocused() == entries - 1;
        });
        window->LVBook->viewport()->installEventFilter(&atEnd);
        clock.restart();
        window->LVBook->lvdGoto(entries - 1);
        ServeUntil([&atEnd] { return atEnd.painted; });
        gotoLast = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        window->LVBook->viewport()->removeEventFilter(&atEnd);
    }
    // Both watches are removed before the window is destroyed.
    window->LVBook->viewport()->removeEventFilter(&watch);
    window.reset();
    return {firstPaint, gotoLast};
}

// CLOCK_MONOTONIC is shared by every process on the machine, so a time taken in the child can be
// subtracted from one taken here.
double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The child: the program's own start-up on prepared folders; prints the moment of the first
// painted list and its resident memory then, and leaves at once.
int ChildStart(const std::string& program, const std::string& data, int entries, int argc,
               char* argv[]) {
    // The application name is set before the QApplication object exists.
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication app(argc, argv);
    TFMain window(MainWindowSetup{program, data, {}});
    TFMain* raw = &window;
    PaintWatch watch(
        [raw, entries] { return raw->hasActivated() && raw->LVBook->lvdGetCount() == entries; });
    window.LVBook->viewport()->installEventFilter(&watch);
    window.show();
    ServeUntil([&watch] { return watch.painted; });
    // One line of the form "<monotonic ms> <resident KiB>", read back by ProcessStartOnce.
    std::printf("%.3f %ld\n", MonotonicMs(), ResidentKiB());
    std::fflush(stdout);
    // _exit leaves at once and skips the destructors of the window and the application, so
    // teardown does not delay the parent's read.
    _exit(0);
}

// Both fields stay zero when the pipe or the spawn fails.
struct ProcessStart {
    double ms = 0;
    double residentMiB = 0;
};

// Starts this same binary in child mode with its stdout redirected into a pipe. It measures the
// time from just before the spawn to the child's reported paint moment.
ProcessStart ProcessStartOnce(const char* self, const Sandbox& box, int entries) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = box.path("program");
    const std::string data = box.path("data");
    const std::string count = std::to_string(entries);
    char* args[] = {const_cast<char*>(self),
                    const_cast<char*>("--child"),
                    const_cast<char*>(program.c_str()),
                    const_cast<char*>(data.c_str()),
                    const_cast<char*>(count.c_str()),
                    nullptr};
    // Taken just before the spawn, so process creation and loading count toward the start-up time.
    const double started = MonotonicMs();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so `self` must be a usable path.
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end, so the read loop sees end-of-file once the
    // child exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    // At most 63 bytes are read, so the buffer always ends in a zero for strtod.
    char text[64] = {};
    ssize_t length = 0;
    for (ssize_t got = 0;
         (got = read(out[0], text + length, sizeof text - 1 - static_cast<size_t>(length))) > 0;)
        length += got;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    char* rest = nullptr;
    const double painted = std::strtod(text, &rest);
    // strtol starts where strtod stopped. For example, 81920 KiB becomes 80.0 MiB.
    return {painted - started, static_cast<double>(std::strtol(rest, nullptr, 10)) / 1024.0};
}

} // namespace

int main(int argc, char* argv[]) {
    // Spawned runs land here with exactly the four arguments that ProcessStartOnce passes.
    if (argc == 5 && std::string(argv[1]) == "--child")
        return ChildStart(argv[2], argv[3], std::atoi(argv[4]), argc, argv);

    PairedRounds processTimes;
    PairedRounds processMemory;
    {
        Sandbox none;
        Sandbox many;
        WriteFolders(none, 0);
        WriteFolders(many, ManyEntries);
        // A warm-up start on each side, whose results are discarded.
        ProcessStartOnce(argv[0], none, 0);
        ProcessStartOnce(argv[0], many, ManyEntries);
        // Each start's memory goes beside its time, on the same side.
        const auto measure = [&](const Sandbox& box, int entries, std::vector<double>* memory) {
            const ProcessStart start = ProcessStartOnce(argv[0], box, entries);
            memory->push_back(start.residentMiB);
            return start.ms;
        };
        processTimes = AbbaRounds(
            Rounds, [&] { return measure(none, 0, &processMemory.reference); },
            [&] { return measure(many, ManyEntries, &processMemory.subject); });
    }

    QApplication app(argc, argv);
    // Any message box is answered with IdCancel and any link opening reports 1, so no dialog or
    // browser is left waiting during the in-process runs.
    SetMessageBoxBackend(
        [](int, const std::string&, const std::string&) { return static_cast<int>(IdCancel); });
    SetOpenUrlBackend([](const std::string&) { return 1; });

    // Warm-up windows, whose results are discarded.
    StartOnce(0);
    StartOnce(ManyEntries);
    // Filled only on the side with many entries, so it holds one value per round.
    std::vector<double> gotoLast;
    const PairedRounds window = AbbaRounds(
        Rounds, [] { return StartOnce(0).firstPaintMs; },
        [&gotoLast] {
            const Run run = StartOnce(ManyEntries);
            gotoLast.push_back(run.gotoLastMs);
            return run.firstPaintMs;
        });
    std::printf("process start to first painted list, no entries:      %8.2f ms median, %8.2f min"
                " (of %zu)\n",
                Median(processTimes.reference), Minimum(processTimes.reference),
                processTimes.reference.size());
    std::printf("process start to first painted list, %d entries:  %8.2f ms median, %8.2f min\n",
                ManyEntries, Median(processTimes.subject), Minimum(processTimes.subject));
    PrintRatioLine((std::to_string(ManyEntries) + " entries / none").c_str(), processTimes, 1.2);
    std::printf("resident memory at the first paint, no entries: %.1f MiB, %d entries: %.1f MiB\n",
                Median(processMemory.reference), ManyEntries, Median(processMemory.subject));
    PrintDifferenceLine((std::to_string(ManyEntries) + " entries - none resident").c_str(),
                        processMemory, "MiB", 15.0);
    std::printf("window alone, created to first painted list, no entries:      %8.2f ms\n",
                Median(window.reference));
    std::printf("window alone, created to first painted list, %d entries:  %8.2f ms (ratio %.2f)\n",
                ManyEntries, Median(window.subject), Median(window.ratios()));
    std::printf("focus and show the last of %d rows:          %8.2f ms (median of %zu)\n",
                ManyEntries, Median(gotoLast), gotoLast.size());
    return 0;
}
