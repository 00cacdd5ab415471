/*
 * Turns a chapter list into the text of an FFmpeg metadata file. Chapters with an unusable start,
 * or one at or past a known media end, are removed first. The rest are stably sorted by start, and
 * each gets a stop from the next start, the media end and its own end. Stops are rounded to
 * milliseconds and, for a part, clipped and shifted to it, then written as [CHAPTER] blocks. The
 * counts of what was dropped and reordered go to the caller's ChapterCleaning.
 */
#include "convert/ChapterMetadata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "convert/ExtraArguments.h"

namespace {

// Seconds far past any video's length are no time of its (and would overflow as milliseconds).
constexpr double LatestChapterSeconds = 7 * 24 * 3600.0;

// NaN, infinities, negatives and anything past a week are refused, so Milliseconds never gets a
// value whose rounding could overflow.
bool UsableTime(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds <= LatestChapterSeconds;
}

std::int64_t Milliseconds(double seconds) {
    // Rounds to the nearest millisecond, e.g. 2.0004 s gives 2000.
    return static_cast<std::int64_t>(std::llround(seconds * 1000));
}

// The metadata format reserves '=', ';', '#', '\' and the line break.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '=' || c == ';' || c == '#' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::string ChapterMetadataText(std::vector<VideoChapter> chapters, double durationSeconds,
                                ChapterCleaning* cleaning, const TimeRange& part) {
    ChapterCleaning done;
    // A duration of exactly 0 also counts as unknown.
    const bool knownEnd = UsableTime(durationSeconds) && durationSeconds > 0;
    // Below 0: unknown, so that a last chapter without an end of its own has none.
    const double end = knownEnd ? durationSeconds : -1;
    const auto broken = std::remove_if(chapters.begin(), chapters.end(),
                                       [end](const VideoChapter& chapter) {
                                           return !UsableTime(chapter.startSeconds) ||
                                                  (end >= 0 && chapter.startSeconds >= end);
                                       });
    // Only the chapters removed here are counted so far; chapters of no length are added in the
    // loop.
    done.dropped = static_cast<int>(chapters.end() - broken);
    chapters.erase(broken, chapters.end());
    const auto byStart = [](const VideoChapter& a, const VideoChapter& b) {
        return a.startSeconds < b.startSeconds;
    };
    // Checked before sorting, since afterwards the list is always in order; stable_sort keeps
    // chapters with equal starts in their given order, and the earlier of two such chapters then
    // stops at the same start and is dropped as empty.
    done.reordered = !std::is_sorted(chapters.begin(), chapters.end(), byStart);
    std::stable_sort(chapters.begin(), chapters.end(), byStart);
    std::string text;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const VideoChapter& chapter = chapters[i];
        // For starts 0 and 60 and an end of 120, the first stops at 60 and the second at 120; with
        // an unknown end the last one's stop stays -1.
        double stop = i + 1 < chapters.size() ? chapters[i + 1].startSeconds : end;
        if (UsableTime(chapter.endSeconds) && chapter.endSeconds > chapter.startSeconds)
            stop = stop < 0 ? chapter.endSeconds : std::min(stop, chapter.endSeconds);
        std::int64_t first = Milliseconds(chapter.startSeconds);
        std::int64_t last = Milliseconds(stop);
        // A stop of -1 gives -1000 ms, below any start, so a last chapter with no end known
        // anywhere is dropped here, as is one shorter than a rounded millisecond.
        if (last <= first) {
            ++done.dropped;
            continue;
        }
        if (!part.whole()) {
            // With a part of 30000 to 90000 ms, a chapter of 20000 to 40000 becomes 0 to 10000; a
            // negative toMs means the part runs to the end.
            first = std::max(first, part.fromMs) - part.fromMs;
            last = (part.toMs >= 0 ? std::min(last, part.toMs) : last) - part.fromMs;
            // Outside the part: not in its output, and no fault of the list.
            if (last <= first) continue;
        }
        text += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + std::to_string(first) +
                "\nEND=" + std::to_string(last) + "\n";
        const std::string title = CleanTagLine(chapter.title);
        if (!title.empty()) text += "title=" + Escaped(title) + "\n";
    }
    if (cleaning != nullptr) *cleaning = done;
    return text.empty() ? text : ";FFMETADATA1\n" + text;
}
