// Start-up of the program up to its first painted list with 30,000 entries against start-up with
// none, in the same run: a fresh process each time (from its start to the first paint of the list
// with every row), and the window alone inside one process. Also the time to bring the last row
// into view. Prints medians in milliseconds and the ratios; run with QT_QPA_PLATFORM=offscreen
// or on a display.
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

extern char** environ;

namespace {

constexpr int ManyEntries = MaxEntries;
constexpr int Rounds = 7;

// Counts the paints of one widget that happen after a condition holds.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<bool()> armed) : armed_(std::move(armed)) {}
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && armed_()) painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> armed_;
};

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
    RenumberEntries(list.get());
    SaveEntryList(list.get(), box.path(std::string("data/") + EntryListFileName).c_str());
}

void ServeUntil(const std::function<bool()>& done) {
    while (!done()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Run {
    double firstPaintMs;
    double gotoLastMs;
};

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

    double gotoLast = 0;
    if (entries > 0) {
        window->LVBook->lvdGoto(0);
        ServeUntil([] { return true; });
        QApplication::processEvents();
        watch.painted = false;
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
    window->LVBook->viewport()->removeEventFilter(&watch);
    window.reset();
    return {firstPaint, gotoLast};
}

double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The child: the program's own start-up on prepared folders; prints the moment of the first
// painted list and leaves at once.
int ChildStart(const std::string& program, const std::string& data, int entries, int argc,
               char* argv[]) {
    QApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QApplication app(argc, argv);
    TFMain window(MainWindowSetup{program, data, {}});
    TFMain* raw = &window;
    PaintWatch watch(
        [raw, entries] { return raw->hasActivated() && raw->LVBook->lvdGetCount() == entries; });
    window.LVBook->viewport()->installEventFilter(&watch);
    window.show();
    ServeUntil([&watch] { return watch.painted; });
    std::printf("%.3f\n", MonotonicMs());
    std::fflush(stdout);
    _exit(0);
}

double ProcessStartOnce(const char* self, const Sandbox& box, int entries) {
    int out[2];
    if (pipe(out) != 0) return 0;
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
    const double started = MonotonicMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return 0;
    }
    char text[64] = {};
    ssize_t length = 0;
    for (ssize_t got = 0;
         (got = read(out[0], text + length, sizeof text - 1 - static_cast<size_t>(length))) > 0;)
        length += got;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::atof(text) - started;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && std::string(argv[1]) == "--child")
        return ChildStart(argv[2], argv[3], std::atoi(argv[4]), argc, argv);

    std::vector<double> processEmpty;
    std::vector<double> processFull;
    {
        Sandbox none;
        Sandbox many;
        WriteFolders(none, 0);
        WriteFolders(many, ManyEntries);
        ProcessStartOnce(argv[0], none, 0);
        ProcessStartOnce(argv[0], many, ManyEntries);
        for (int round = 0; round < Rounds; ++round) {
            processEmpty.push_back(ProcessStartOnce(argv[0], none, 0));
            processFull.push_back(ProcessStartOnce(argv[0], many, ManyEntries));
        }
    }

    QApplication app(argc, argv);
    SetMessageBoxBackend(
        [](int, const std::string&, const std::string&) { return static_cast<int>(IdCancel); });
    SetOpenUrlBackend([](const std::string&) { return 1; });

    StartOnce(0);
    StartOnce(ManyEntries);
    std::vector<double> empty;
    std::vector<double> full;
    std::vector<double> gotoLast;
    for (int round = 0; round < Rounds; ++round) {
        empty.push_back(StartOnce(0).firstPaintMs);
        const Run run = StartOnce(ManyEntries);
        full.push_back(run.firstPaintMs);
        gotoLast.push_back(run.gotoLastMs);
    }
    const double processNone = Median(processEmpty);
    const double processMany = Median(processFull);
    std::printf("process start to first painted list, no entries:      %8.2f ms (median of %d)\n",
                processNone, Rounds);
    std::printf("process start to first painted list, %d entries:  %8.2f ms (median of %d)\n",
                ManyEntries, processMany, Rounds);
    std::printf("ratio %d entries / none:                          %8.2f (goal <= 1.5)\n",
                ManyEntries, processMany / processNone);
    const double none = Median(empty);
    const double many = Median(full);
    std::printf("window alone, created to first painted list, no entries:      %8.2f ms\n", none);
    std::printf("window alone, created to first painted list, %d entries:  %8.2f ms (ratio %.2f)\n",
                ManyEntries, many, many / none);
    std::printf("focus and show the last of %d rows:          %8.2f ms (median of %d)\n",
                ManyEntries, Median(gotoLast), Rounds);
    return 0;
}
