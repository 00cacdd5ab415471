// Today's titles (from the extractor or a direct link) as file-name stems. The old page
// grammar keeps its own rule (TitleToFileName, site/WatchPage.h).
#pragma once

#include <string>

// A file name holds at most this many bytes (NAME_MAX); the stem never more.
inline constexpr std::size_t TitleNameMaxBytes = 255;

// The title with its characters kept, accents, scripts, emoji and punctuation alike; only what
// a file name cannot hold or would hide changes: "/" becomes the big solidus "⧸", a leading "."
// the one-dot leader "․" (a name starting with a dot is hidden), control characters and NUL a
// space. Blanks at either end go, and a long title is cut on a UTF-8 character boundary to
// TitleNameMaxBytes. Empty when nothing is left (the caller then names the file itself).
std::string TodayTitleToFileName(const std::string& title);
