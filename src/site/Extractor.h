// The extractor: an outside program (yt-dlp) that finds the stream of a video on today's pages.
// It is asked for one JSON document; the stream itself is fetched by our own transfer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "site/StreamPlan.h"

inline constexpr char ExtractorFileName[] = "yt-dlp";
// The Debian package that holds it, named in the message shown without it.
inline constexpr char ExtractorPackage[] = "yt-dlp";
// A run that takes longer has failed.
inline constexpr int ExtractorTimeLimitMs = 60000;
// The most JSON read from one run; a video's document is far smaller.
inline constexpr std::size_t ExtractorJsonLimit = std::size_t{64} << 20;

// The extractor to run: the program folder's copy when it is an executable file (a packager's or
// a tester's choice wins, whatever its version), else Vidferry's own updated copy (ownCopy, may
// be empty), else the one found on PATH; empty when there is none.
std::string ChooseExtractor(const std::string& programFolderExtractor,
                            const std::string& ownCopy = {});
// ChooseExtractor for the running program's folder, without an own copy (benchmarks).
std::string FindExtractor();

// Items of a list asked for: one more than are added, so that a longer list is seen.
inline constexpr std::size_t ExtractorListItems = PlanListLimit + 1;

// yt-dlp chooses the streams, ranked by the need's sort; formats (yt-dlp's format ids, "137+140")
// asks for those streams again instead. A list answers with its items unread (flat), so that a
// long one answers quickly.
// What the user's settings and the machine add to every run of the extractor.
struct ExtractorExtras {
    // Passed as --cookies-from-browser (yt-dlp's name: "firefox", "chromium"...); empty: none.
    std::string cookiesBrowser;
    // Passed as --js-runtimes ("deno:/usr/bin/deno"); empty: none (older copies refuse it).
    std::string jsRuntime;
};

std::vector<std::string> ExtractorArguments(const std::string& extractor,
                                            const std::string& address, const StreamNeed& need,
                                            const std::string& formats = {},
                                            const ExtractorExtras& extras = {});

enum class ExtractorOutcome {
    Found,      // title and plan are set
    NoStream,   // nothing in the document can be fetched (reason says why)
    Failed,     // the extractor failed (reason says why), or its document is damaged
    TimedOut,   // it ran longer than ExtractorTimeLimitMs
    Cancelled,  // the cancel flag ended it
    NotStarted, // it could not be started
};

struct ExtractorAnswer {
    ExtractorOutcome outcome = ExtractorOutcome::NotStarted;
    std::string title;
    StreamPlan plan;
    // Why it failed: the extractor's last error line, or our own words.
    std::string reason;
    // When the extractor itself failed: its last error line, as it wrote it; else empty.
    std::string errorLine;
    // The extractor said that it lacks a JavaScript runtime.
    bool lacksJsRuntime = false;
};

// Runs the extractor for address and makes the plan of its answer. While it runs its pid is in
// *pid (when given); cancel (when given) ends it. formats as for ExtractorArguments.
ExtractorAnswer RunExtractor(const std::string& extractor, const std::string& address,
                             const StreamNeed& need, const std::atomic<std::uint8_t>* cancel,
                             std::atomic<int>* pid, const std::string& formats = {},
                             const ExtractorExtras& extras = {});

inline constexpr int ExtractorVersionTimeLimitMs = 10000;
// The extractor's version text ("2023.03.04"), empty when it does not answer within
// timeLimitMs or cancel (when given) is set.
std::string ExtractorVersion(const std::string& extractor,
                             const std::atomic<std::uint8_t>* cancel = nullptr,
                             int timeLimitMs = ExtractorVersionTimeLimitMs);
