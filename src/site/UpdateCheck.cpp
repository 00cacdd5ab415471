/*
 * Decides at start-up whether a newer version has been published. CheckForUpdate asks
 * UpdateCheckDue with the injected day number (DayNumber by default, through TodayDayNumber), and
 * only then fetches the version page with FetchPublishedVersion, which keeps only the page's
 * digits and dots. The last-check day is the caller's state, passed by pointer: it is written only
 * after a completed fetch, or when the clock went back. The fetched text is then compared with the
 * local one field by field with CompareVersions.
 */
#include "site/UpdateCheck.h"

#include "site/Http.h"
#include "support/Memory.h"
#include "support/Tokens.h"

#include <cstdlib>
#include <ctime>

namespace {

// Statuses from this value up are HTTP errors.
constexpr long HttpFirstErrorStatus = 400;

} // namespace

std::int32_t DayNumber(int day, int month, int year) {
    if (day == 0 && month == 0 && year == 0) return 0;
    // Months are renumbered so that March is 0 and February is 11, and from March on the year is
    // counted one higher, so a leap day falls at the end of a counted year. For example, 1, 1, 0
    // gives shifted 10, y 399 and m 10, so 145635 + 99 - 3 + 0 + 306 + 1 - 146037 = 1.
    const int shifted = month + 9;
    const std::int64_t y = year + shifted / 12 + 399;
    const std::int64_t m = shifted % 12;
    return static_cast<std::int32_t>(365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day -
                                     146037);
}

std::int32_t TodayDayNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned struct. Its month counts from 0 and its year from 1900,
    // which is why both are adjusted.
    localtime_r(&now, &local);
    return DayNumber(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

// Every other byte is dropped, and the copy stops once VersionTextLength characters are kept. For
// example, "v1.2.3\n" becomes "1.2.3".
void FilterVersionText(char* output, const char* bytes, int count) {
    int length = 0;
    for (int i = 0; i < count && length < VersionTextLength; ++i) {
        const char c = bytes[i];
        if ((c >= '0' && c <= '9') || c == '.') output[length++] = c;
    }
    output[length] = '\0';
}

// numbers needs room for VersionNumberCount values; any fields after that many are ignored, so
// "1.2.3.4.5" stores four. A field without digits converts to 0 through strtol.
int ParseVersion(const char* text, long numbers[VersionNumberCount]) {
    char field[VersionFieldSize];
    int position = 0;
    int count = 0;
    while (count < VersionNumberCount &&
           NextField(field, VersionFieldSize, text, &position, ".") != 0) {
        numbers[count++] = std::strtol(field, nullptr, 10);
    }
    return count;
}

int CompareVersions(const char* a, const char* b) {
    long first[VersionNumberCount];
    long second[VersionNumberCount];
    const int firstCount = ParseVersion(a, first);
    const int secondCount = ParseVersion(b, second);
    // The shared fields are compared first; when all are equal, the text with more fields is the
    // newer one. So "1.2.0" is newer than "1.2", and "1.10" is newer than "1.9".
    for (int i = 0; i < firstCount && i < secondCount; ++i) {
        if (first[i] > second[i]) return 1;
        if (first[i] < second[i]) return -1;
    }
    if (firstCount > secondCount) return 1;
    if (firstCount < secondCount) return -1;
    return 0;
}

bool UpdateCheckDue(std::int32_t* lastCheckDay, int intervalDays, std::int32_t today) {
    // The difference is taken in 64 bits, so subtracting two int32 day numbers cannot overflow.
    std::int64_t elapsed = std::int64_t{today} - *lastCheckDay;
    if (elapsed < 0) {
        *lastCheckDay = today;
        elapsed = 0;
    }
    // For example, a last check on day 100 with an interval of 2 is due again on day 102. Set back
    // to day 95, the stored day becomes 95 and the check is not due.
    return *lastCheckDay == 0 || elapsed >= intervalDays;
}

int FetchPublishedVersion(const char* versionUrl, char* published,
                          const std::atomic<std::uint8_t>* cancelSource) {
    // published is cleared first, so every failed return leaves it empty.
    published[0] = '\0';
    // The body lives on the heap and is released by OwnedString on every return.
    OwnedString body(static_cast<char*>(CheckedAlloc(VersionBodyCapacity)));
    int received = 0;
    long status = 0;
    // The request itself tells whether a connection can be had; it is bounded in time.
    if (HttpGetToBuffer(versionUrl, body.get(), &received, VersionBodyCapacity, HttpBufferTimeoutMs,
                        &status, cancelSource) == 0)
        return 0;
    // An error page is no version text: its digits ("404") would offer an update that does not
    // exist. It counts as a failed request, so the next start-up asks again.
    if (status >= HttpFirstErrorStatus) return 0;
    // Only the received bytes are filtered; the rest of the buffer is never read.
    FilterVersionText(published, body.get(), received);
    return 1;
}

bool IsNewerVersion(const char* published, const char* localVersion) {
    // Only a strictly newer published version counts; an equal one does not.
    return CompareVersions(published, localVersion) == 1;
}

bool CheckForUpdate(const char* versionUrl, const char* localVersion, std::int32_t* lastCheckDay,
                    int intervalDays, std::string* published, const DayClock& today) {
    const std::int32_t day = today();
    // When no check is due, nothing is fetched, and *lastCheckDay keeps any reset made by
    // UpdateCheckDue.
    if (!UpdateCheckDue(lastCheckDay, intervalDays, day)) return false;
    char text[VersionTextLength + 1];
    // A failed fetch returns before the day is recorded, so the next start-up asks again.
    if (FetchPublishedVersion(versionUrl, text) == 0) return false;
    *lastCheckDay = day;
    if (!IsNewerVersion(text, localVersion)) return false;
    *published = text;
    return true;
}
