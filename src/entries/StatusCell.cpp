#include "entries/StatusCell.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "entries/EntryList.h"
#include "support/Strings.h"
#include "support/Translations.h"

namespace {

// Room for the longest speed and time left ("1234567 KB/s - 123:59:59 left").
constexpr int StatusTipSize = 64;

bool Waiting(const VideoEntry* entry) {
    return entry->waiting.load(std::memory_order_relaxed) != 0;
}

// A transfer's counts are shown for these statuses (as the Status text does).
bool TransferWithCounts(const VideoEntry* entry) {
    const int status = entry->status.load(std::memory_order_relaxed);
    return (status == StatusGetVideoInfo || status == StatusDownloading) && !Waiting(entry) &&
           entry->progressKind.load(std::memory_order_relaxed) == ProgressCounts;
}

// A conversion whose input's duration is known (the Status text shows its percentage).
bool ConversionWithDuration(const VideoEntry* entry) {
    return entry->status.load(std::memory_order_relaxed) == StatusConverting && !Waiting(entry) &&
           entry->convertTotalUs.load(std::memory_order_relaxed) > 0;
}

int Fill(std::int64_t done, std::int64_t total) {
    if (total <= 0) return -1;
    if (done <= 0) return 0;
    if (done >= total) return StatusBarFull;
    // Divided first where the product could overflow (totals beyond 9 PB).
    return static_cast<int>(total > INT64_MAX / StatusBarFull ? done / (total / StatusBarFull)
                                                              : done * StatusBarFull / total);
}

// "2.5x - 0:07 left": how many times faster than it plays the input is converted, and the time
// that leaves at that pace.
int ConversionTip(char* buffer, int size, const VideoEntry* entry) {
    const std::int64_t done = entry->convertDoneUs.load(std::memory_order_relaxed);
    const std::int64_t total = entry->convertTotalUs.load(std::memory_order_relaxed);
    const std::int64_t elapsedMs = entry->convertElapsedMs.load(std::memory_order_relaxed);
    if (done <= 0 || elapsedMs <= 0) return 0;
    // Tenths of the speed, by integers: the C library's locale never enters, the user's decimal
    // sign does while a translation is in use.
    const std::int64_t tenths = done / (elapsedMs * 100);
    std::snprintf(buffer, static_cast<std::size_t>(size), "%sx",
                  ShownTenths(static_cast<long long>(tenths)).constData());
    if (total > done) {
        char left[32];
        const double secondsLeft = static_cast<double>(total - done) / 1000.0 *
                                   static_cast<double>(elapsedMs) / static_cast<double>(done);
        FormatDuration(left, sizeof left, static_cast<std::int64_t>(secondsLeft + 0.5));
        const int used = static_cast<int>(std::strlen(buffer));
        std::snprintf(buffer + used, static_cast<std::size_t>(size - used), " - %s",
                      TranslatedUtf8("EntryList", QT_TRANSLATE_NOOP("EntryList", "%1 left"))
                          .replace("%1", left)
                          .constData());
    }
    return static_cast<int>(std::strlen(buffer));
}

// Appends separator and text when the text is not empty, cut to the buffer.
void AppendPart(char* buffer, int size, const char* separator, const char* text) {
    if (text[0] == '\0') return;
    StrCatN(buffer, separator, size);
    StrCatN(buffer, text, size);
}

void Clear(char* buffer, int size) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
}

} // namespace

int StatusBarFill(const VideoEntry* entry, bool appClosing) {
    if (appClosing) return -1;
    if (TransferWithCounts(entry))
        return Fill(entry->bytesDone.load(std::memory_order_relaxed),
                    entry->totalBytes.load(std::memory_order_relaxed));
    if (ConversionWithDuration(entry))
        return Fill(entry->convertDoneUs.load(std::memory_order_relaxed),
                    entry->convertTotalUs.load(std::memory_order_relaxed));
    return -1;
}

void FormatRate(char* buffer, int size, std::int64_t bytesPerSecond) {
    if (buffer == nullptr || size <= 0) return;
    if (bytesPerSecond < 1024)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s B/s",
                      ShownNumber(bytesPerSecond).constData());
    else
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s KB/s",
                      ShownNumber(bytesPerSecond / 1024).constData());
}

void FormatDuration(char* buffer, int size, std::int64_t seconds) {
    if (buffer == nullptr || size <= 0) return;
    if (seconds < 0) seconds = 0;
    const long long hours = seconds / 3600;
    const long long minutes = seconds / 60 % 60;
    const long long rest = seconds % 60;
    if (hours > 0)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%lld:%02lld:%02lld", hours, minutes,
                      rest);
    else
        std::snprintf(buffer, static_cast<std::size_t>(size), "%lld:%02lld", minutes, rest);
}

int StatusTipText(char* buffer, int size, const VideoEntry* entry, bool appClosing) {
    Clear(buffer, size);
    if (buffer == nullptr || size <= 0 || appClosing) return 0;
    if (ConversionWithDuration(entry)) return ConversionTip(buffer, size, entry);
    if (!TransferWithCounts(entry)) return 0;
    const std::int64_t done = entry->bytesDone.load(std::memory_order_relaxed);
    const std::int64_t total = entry->totalBytes.load(std::memory_order_relaxed);
    const std::int64_t elapsedMs = entry->elapsedMs.load(std::memory_order_relaxed);
    // No speed before the first chunk has taken measurable time.
    if (done <= 0 || elapsedMs <= 0) return 0;
    // The average since the headers came: steady, and what the time left is built on.
    const double rate = static_cast<double>(done) * 1000.0 / static_cast<double>(elapsedMs);
    FormatRate(buffer, size, static_cast<std::int64_t>(rate));
    if (total > done) {
        char left[32];
        FormatDuration(left, sizeof left,
                       static_cast<std::int64_t>(static_cast<double>(total - done) / rate + 0.5));
        const int used = static_cast<int>(std::strlen(buffer));
        std::snprintf(buffer + used, static_cast<std::size_t>(size - used), " - %s",
                      TranslatedUtf8("EntryList", QT_TRANSLATE_NOOP("EntryList", "%1 left"))
                          .replace("%1", left)
                          .constData());
    }
    return static_cast<int>(std::strlen(buffer));
}

void StatusCellText(char* buffer, int size, const VideoEntry* entry, bool appClosing) {
    if (appClosing || buffer == nullptr || size <= 0) return;
    StatusText(buffer, size, entry, appClosing);
    const int status = entry->status.load(std::memory_order_relaxed);
    if (status > StatusOk && status <= StatusConversionError) {
        char reason[EntryReasonMaximum + 1];
        CopyEntryReason(entry, reason, sizeof reason);
        // The fixed reasons read in the user's language; reported texts as they came.
        AppendPart(buffer, size, ": ", TranslatedUtf8("Reasons", reason).constData());
        return;
    }
    char tip[StatusTipSize];
    StatusTipText(tip, sizeof tip, entry, appClosing);
    AppendPart(buffer, size, " - ", tip);
}
