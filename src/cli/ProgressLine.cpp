/*
 * Builds the terminal progress line from a counter, the entry's title or source, its status text
 * and, when not empty, its tooltip text. All three texts go through one stack buffer in turn.
 */
#include "cli/ProgressLine.h"

#include "entries/EntryList.h"
#include "entries/StatusCell.h"

namespace {

constexpr int TextSize = 512;

} // namespace

std::string ProgressText(const VideoEntry* entry, int ended, int total) {
    std::string line = "[" + std::to_string(ended) + "/" + std::to_string(total) + "] ";
    char text[TextSize];
    // A positive copied length means the entry has a title; otherwise the source stands in.
    if (CopyEntryTitle(entry, text, TextSize) > 0)
        line += text;
    else
        line += entry->source;
    line += ": ";
    StatusText(text, TextSize, entry, false);
    line += text;
    if (StatusTipText(text, TextSize, entry, false) > 0) {
        line += ", ";
        line += text;
    }
    return line;
}
