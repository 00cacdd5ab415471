// The program under kill -9, for bench/kill-trials.py. "run DATA PROGRAM MEDIA" starts the real
// main window on the data folder and adds an entry every few tens of milliseconds (local
// conversions of MEDIA through a hard link of its own, and watch addresses that fail at once),
// printing "added <steady-clock ms> <source>" for each, until it is killed. "check DATA PROGRAM"
// starts the window as a restart would, prints "message <text>" for every message it shows,
// "entry <source>" for every entry loaded and "leftover <name>" for each unfinished save still
// beside the data files, then closes it.
#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/MainWindow.h"
#include "app/ShellHooks.h"
#include "entries/EntryList.h"
#include "support/FixedTexts.h"

namespace {

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int Run(const std::string& data, const std::string& program, const std::string& media) {
    TFMain window(MainWindowSetup{program, data, {}});
    window.show();
    int added = 0;
    // Sources unique across the runs that share the data folder.
    const std::string run = std::to_string(::getpid());
    QTimer adder;
    QObject::connect(&adder, &QTimer::timeout, [&] {
        std::string source;
        if (added % 2 == 0) {
            source = data + "/in-" + run + "-" + std::to_string(added) + ".wav";
            if (::link(media.c_str(), source.c_str()) != 0) return;
            window.AddLocalFile(source.c_str());
        } else {
            source = "http://www.youtube.com/watch?v=k" + run + "x" + std::to_string(added);
            window.AddWatchAddress(source.c_str());
        }
        std::printf("added %lld %s\n", NowMs(), source.c_str());
        std::fflush(stdout);
        ++added;
    });
    adder.start(40);
    return QApplication::exec();
}

int Check(const std::string& data, const std::string& program) {
    int status = 0;
    {
        TFMain window(MainWindowSetup{program, data, {}});
        const EntryList* list = window.state().entryList.get();
        for (int i = 0; i < EntryCount(list); ++i) std::printf("entry %s\n", EntryAt(list, i)->source);
        for (const auto& item : std::filesystem::directory_iterator(data)) {
            const std::string name = item.path().filename().string();
            for (const char* file : {SettingsFileName, EntryListFileName})
                if (name.size() == std::strlen(file) + 7 && name.rfind(file, 0) == 0 &&
                    name[std::strlen(file)] == '.')
                    std::printf("leftover %s\n", name.c_str());
        }
    }
    std::fflush(stdout);
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetMessageBoxBackend([](int, const std::string&, const std::string& text) {
        std::printf("message %s\n", text.c_str());
        std::fflush(stdout);
        return static_cast<int>(IdOk);
    });
    SetOpenUrlBackend([](const std::string&) { return 1; });
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "run" && argc == 5) return Run(argv[2], argv[3], argv[4]);
    if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s run DATA PROGRAM MEDIA | check DATA PROGRAM\n", argv[0]);
    return 2;
}
