/*
 * Makes sure the settings and entry-list loaders do not block when their file is a FIFO, a link to
 * a FIFO, a socket or a folder. Instead they return 0, keeping the default preset and an empty
 * list. Make creates each object in a fresh sandbox. ReturnsInTime runs a loader on a thread of
 * its own and, if it blocks, keeps opening the FIFO for writing until the loader returns, so a
 * regression fails the test rather than stalling it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "entries/EntryList.h"
#include "presets/Presets.h"
#include "store/EntryListFile.h"
#include "store/Settings.h"
#include "support/FileDescriptor.h"
#include "support/FixedTexts.h"

namespace {

// Runs load on a thread of its own and reports whether it came back within the deadline. One
// that hangs on a FIFO is let go by a writer that opens and closes the FIFO, so that the test
// fails instead of hanging itself.
bool ReturnsInTime(const std::function<void()>& load, const std::string& fifo) {
    std::atomic<bool> done{false};
    std::thread loader([&] {
        load();
        done.store(true);
    });
    // Whether the loader was in time is settled before any writer opens. The loop afterwards only
    // releases a hung loader, so a late return still counts as a failure.
    const bool inTime = WaitFor([&] { return done.load(); }, std::chrono::seconds(10));
    while (!done.load()) {
        // Opening the write end without blocking lets a read-side open waiting on the FIFO
        // proceed. The descriptor is closed at the end of each pass.
        FileDescriptor writer(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    loader.join();
    return inTime;
}

enum class Kind { Fifo, LinkToFifo, Socket, Folder };

// Makes a file system object of kind at path; the FIFO that might hold a reader is returned.
std::string Make(Kind kind, const Sandbox& sandbox, const std::string& path) {
    // All calls in one sandbox share a FIFO named the.fifo, created on first use. Kinds that are
    // no FIFO of their own return it, so ReturnsInTime always has a FIFO to open.
    const std::string fifo = sandbox.path("the.fifo");
    if (::access(fifo.c_str(), F_OK) != 0) ::mkfifo(fifo.c_str(), 0600);
    switch (kind) {
    case Kind::Fifo: ::mkfifo(path.c_str(), 0600); return path;
    case Kind::LinkToFifo: ::symlink(fifo.c_str(), path.c_str()); return fifo;
    // Binding creates the socket file at path. The descriptor closes when this block ends, but the
    // file stays in place for the loader to meet.
    case Kind::Socket: {
        FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return fifo;
    }
    case Kind::Folder: ::mkdir(path.c_str(), 0700); return fifo;
    }
    return fifo;
}

TEST(DataFileKinds, NoLoaderWaitsOnAFileThatIsNoRegularFile) {
    const struct {
        const char* name;
        Kind kind;
    } rows[] = {{"FIFO", Kind::Fifo},
                {"link to a FIFO", Kind::LinkToFifo},
                {"socket", Kind::Socket},
                {"folder", Kind::Folder}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Sandbox sandbox;
        const std::string settingsPath = sandbox.path(SettingsFileName);
        const std::string listPath = sandbox.path(EntryListFileName);
        const std::string settingsFifo = Make(row.kind, sandbox, settingsPath);
        const std::string listFifo = Make(row.kind, sandbox, listPath);

        // Settings start from the defaults, so the preset check after loading shows that nothing
        // was taken from the odd file.
        AppSettings settings{};
        SetDefaultSettings(&settings);
        int settingsResult = -1;
        EXPECT_TRUE(ReturnsInTime(
            [&] { settingsResult = LoadSettings(&settings, settingsPath.c_str()); },
            settingsFifo));
        EXPECT_EQ(settingsResult, 0);
        EXPECT_EQ(settings.preset, DefaultPresetId);

        OwnedEntryList list(CreateEntryList());
        int listResult = -1;
        EXPECT_TRUE(
            ReturnsInTime([&] { listResult = LoadEntryList(list.get(), listPath.c_str()); },
                          listFifo));
        EXPECT_EQ(listResult, 0);
        EXPECT_EQ(EntryCount(list.get()), 0);
    }
}

} // namespace
