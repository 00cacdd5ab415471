// The update check beside the UI thread: it answers through the bridge, and stopping it ends a
// request the server holds back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "CoreApp.h"
#include "common/FakeSite.h"
#include "jobs/UiBridge.h"
#include "jobs/UpdateCheckJob.h"
#include "site/UpdateCheck.h"
#include "support/FixedTexts.h"

namespace {

// Passed as the current day; a completed check writes it into the caller's last-check day.
constexpr std::int32_t Today = 739000;

class UpdateCheckJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoreApp();
        UiBridgeCreate();
    }
    void TearDown() override { UiBridgeClose(); }

    // Counts logged requests that begin with GET and the version address; rfind at position 0 is a
    // prefix test.
    int versionRequests() const {
        int count = 0;
        for (const auto& line : site.requests())
            if (line.rfind(std::string("GET ") + VersionUrl, 0) == 0) ++count;
        return count;
    }

    FakeSite site;
    // Declared after site, so it is built from an already constructed site and destroyed before
    // it.
    ScopedProxy proxy{site.proxy()};
};

TEST_F(UpdateCheckJobTest, CompletedRequestSetsTheDayAndHandsOverTheVersion) {
    site.setVersionText("Version 2.0.1\n");
    site.holdVersion(true);
    UpdateCheckJob job;
    std::int32_t last = 0;
    std::vector<std::string> published;
    ASSERT_TRUE(job.start(VersionUrl, &last, UpdateCheckIntervalDays, Today,
                          [&](const char* text) { published.emplace_back(text); }));
    // The caller goes on while the server holds the answer back.
    ASSERT_TRUE(WaitServing([&] { return versionRequests() == 1; }));
    // Still running with last untouched: the day is written only once the answer arrives.
    EXPECT_TRUE(job.running());
    EXPECT_EQ(last, 0);
    site.holdVersion(false);
    ASSERT_TRUE(WaitServing([&] { return !job.running(); }));
    // The job hands over only the version number, not the whole text served.
    EXPECT_EQ(published, std::vector<std::string>{"2.0.1"});
    EXPECT_EQ(last, Today);
}

TEST_F(UpdateCheckJobTest, NotDueMakesNoRequest) {
    site.setVersionText("2.0");
    UpdateCheckJob job;
    std::int32_t last = Today - 1;
    // A check made the day before is not due, so start refuses and the day stays as it was.
    EXPECT_FALSE(job.start(VersionUrl, &last, UpdateCheckIntervalDays, Today, {}));
    EXPECT_FALSE(job.running());
    EXPECT_EQ(last, Today - 1);
    EXPECT_EQ(versionRequests(), 0);
}

TEST_F(UpdateCheckJobTest, FailedRequestKeepsTheDay) {
    UpdateCheckJob job;
    std::int32_t last = Today - 5;
    int calls = 0;
    // Nothing published: the server answers 404.
    ASSERT_TRUE(job.start(VersionUrl, &last, UpdateCheckIntervalDays, Today,
                          [&](const char*) { ++calls; }));
    ASSERT_TRUE(WaitServing([&] { return !job.running(); }));
    EXPECT_EQ(calls, 0);
    // A failed request neither publishes nor moves the day.
    EXPECT_EQ(last, Today - 5);
}

TEST_F(UpdateCheckJobTest, StopEndsAHeldRequestAndNothingRunsAfterwards) {
    site.setVersionText("9.9");
    site.holdVersion(true);
    int calls = 0;
    std::int32_t last = 0;
    {
        // Scoped so the job is destroyed before the server stops holding back, and nothing it
        // began can publish afterwards.
        UpdateCheckJob job;
        ASSERT_TRUE(job.start(VersionUrl, &last, UpdateCheckIntervalDays, Today,
                              [&](const char*) { ++calls; }));
        ASSERT_TRUE(WaitServing([&] { return versionRequests() == 1; }));
        // Held for up to 60 s by the server: only the stop can end it within the deadline.
        const auto begun = std::chrono::steady_clock::now();
        job.stop();
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));
        EXPECT_FALSE(job.running());
    }
    site.holdVersion(false);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(last, 0);
}

} // namespace
