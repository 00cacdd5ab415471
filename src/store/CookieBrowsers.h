// The browsers whose cookies the extractor can read, as the settings store the choice.
#pragma once

#include <string>

struct CookieBrowser {
    const char* caption;   // shown in Options
    const char* extractor; // yt-dlp's name for --cookies-from-browser; empty for none
};

// The stored choice is an index of this table: new browsers are only ever appended.
inline constexpr CookieBrowser CookieBrowsers[] = {
    {"None", ""},       {"Firefox", "firefox"}, {"Chromium", "chromium"}, {"Chrome", "chrome"},
    {"Brave", "brave"}, {"Edge", "edge"},       {"Opera", "opera"},       {"Vivaldi", "vivaldi"},
};
inline constexpr int CookieBrowserCount =
    static_cast<int>(sizeof CookieBrowsers / sizeof CookieBrowsers[0]);

// The caption of the browser yt-dlp calls extractorName; empty for none or an unknown name.
inline std::string CookieBrowserCaption(const std::string& extractorName) {
    if (extractorName.empty()) return {};
    for (const CookieBrowser& browser : CookieBrowsers)
        if (extractorName == browser.extractor) return browser.caption;
    return {};
}
