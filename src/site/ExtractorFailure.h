// The extractor's error lines in plain words: a short reason and what to do about it, for the
// entry's status. The raw line itself goes to the entry's details only.
#pragma once

#include <string>
#include <string_view>

// What the reasons may name besides the line itself.
struct ExtractorFailureContext {
    // The browser whose cookies the extractor was given; empty for none.
    std::string cookiesBrowser;
    // The extractor said (anywhere on its error stream) that it lacks a JavaScript runtime.
    bool lacksJsRuntime = false;
};

// The plain reason for the extractor's last error line (of a run that failed).
std::string PlainExtractorReason(std::string_view errorLine,
                                 const ExtractorFailureContext& context = {});

// True when an error-stream line says that a JavaScript runtime is missing.
bool MentionsMissingJsRuntime(std::string_view line);
