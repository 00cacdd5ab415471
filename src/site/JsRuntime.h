// The JavaScript runtime that today's extractor needs for some sites (YouTube): found beside the
// extractor's own copy or on PATH, and passed only to an extractor that knows the option.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct JsRuntimeKind {
    const char* name;    // yt-dlp's name for it
    const char* program; // the file to look for
    const char* versionOption;
    // The oldest version yt-dlp accepts, as dot-separated numbers.
    int minimum[3];
};

// In the order they are preferred.
inline constexpr JsRuntimeKind JsRuntimeKinds[] = {
    {"deno", "deno", "--version", {2, 0, 0}},
    {"node", "node", "--version", {20, 0, 0}},
    {"bun", "bun", "--version", {1, 0, 31}},
    {"quickjs", "qjs", "--help", {2023, 12, 9}},
};

// The first three numbers of a version text ("deno 2.1.4 (stable...)", "v20.11.1",
// "QuickJS version 2024-01-13"), or an empty list when it holds none.
std::vector<int> ParseRuntimeVersion(std::string_view text);
// True when version is at least minimum.
bool RuntimeVersionAccepted(const std::vector<int>& version, const int minimum[3]);

// "deno:/usr/local/bin/deno" for the first runtime of an accepted version found in ownFolder
// (Vidferry's own tools) or on PATH; empty when there is none.
std::string FindJsRuntime(const std::string& ownFolder);

// True when the extractor's --help names the --js-runtimes option (copies older than late 2025,
// Debian 12's among them, refuse options they do not know).
bool ExtractorKnowsJsRuntimes(const std::string& extractor);
