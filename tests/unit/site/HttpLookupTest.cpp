// A name lookup that never ends must not hold a stopped transfer. getaddrinfo is replaced in
// this test program for one host name: libcurl's resolver thread calls the program's own
// definition first, and it waits there until the test lets it go.
#include "site/Http.h"

#include "common/FakeSite.h"
#include "common/Sandbox.h"
#include "common/WaitFor.h"
#include "support/FixedTexts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <netdb.h>
#include <thread>

namespace {

constexpr char SlowHost[] = "slow-lookup.invalid";

std::mutex gateLock;
std::condition_variable gate;
bool released = false;
std::atomic<int> lookupsWaiting{0};
std::atomic<int> lookupsEnded{0};

void ReleaseLookups() {
    {
        std::lock_guard lock(gateLock);
        released = true;
    }
    gate.notify_all();
}

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** result) {
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node == nullptr || std::strcmp(node, SlowHost) != 0)
        return real(node, service, hints, result);
    lookupsWaiting.fetch_add(1);
    {
        std::unique_lock lock(gateLock);
        gate.wait_for(lock, std::chrono::seconds(60), [] { return released; });
    }
    lookupsEnded.fetch_add(1);
    return EAI_NONAME;
}

namespace {

TEST(HttpNameLookup, StopDoesNotWaitForALookupThatHangs) {
    ScopedProxy direct("");
    Sandbox sandbox;
    const std::string destination = sandbox.path("out.bin");
    const std::string url = std::string("http://") + SlowHost + "/video.flv";
    std::atomic<std::uint8_t> stop{0};
    std::atomic<int> result{-100};
    std::thread transfer([&] {
        result =
            HttpGetToFile(url.c_str(), destination.c_str(), AgentText, nullptr, nullptr, &stop);
    });
    ASSERT_TRUE(WaitFor([] { return lookupsWaiting.load() == 1; })) << "no lookup was made";
    stop = 1;
    // The lookup stays blocked until the transfer has returned (or the wait gives up).
    const bool returnedFirst =
        WaitFor([&] { return result.load() != -100; }, std::chrono::seconds(15));
    ReleaseLookups();
    transfer.join();
    EXPECT_TRUE(returnedFirst) << "the stopped transfer waited for the name lookup";
    EXPECT_EQ(result.load(), HttpCancelled);
    EXPECT_FALSE(std::filesystem::exists(destination));
    // The lookup left behind ends before the program does.
    EXPECT_TRUE(WaitFor([] { return lookupsEnded.load() == 1; }));
}

} // namespace
