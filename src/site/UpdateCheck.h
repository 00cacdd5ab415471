// The start-up check for a newer published version of the program.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

inline constexpr int UpdateCheckIntervalDays = 2;
inline constexpr int VersionBodyCapacity = 1000;
inline constexpr int VersionTextLength = 50;
inline constexpr int VersionFieldSize = 50;
inline constexpr int VersionNumberCount = 4;

// Days of the proleptic Gregorian calendar, 1 January of year 0 being day 1; 0 for 0, 0, 0.
std::int32_t DayNumber(int day, int month, int year);
// Today's local date as a day number.
std::int32_t TodayDayNumber();

// The digits and dots of the first count bytes, at most VersionTextLength of them (output
// needs VersionTextLength + 1 bytes).
void FilterVersionText(char* output, const char* bytes, int count);
// Up to VersionNumberCount dot-separated numbers of text; returns how many were stored.
int ParseVersion(const char* text, long numbers[VersionNumberCount]);
// 1 when a is newer than b, -1 when older, 0 when equal.
int CompareVersions(const char* a, const char* b);

using DayClock = std::function<std::int32_t()>;

// The first steps of the check: true when a check is due on day today. A last check day after
// today (the clock was set back) is reset to today first.
bool UpdateCheckDue(std::int32_t* lastCheckDay, int intervalDays, std::int32_t today);
// Fetches the published version text at versionUrl and keeps its digits and dots in published
// (VersionTextLength + 1 bytes). 1 when the request completed, 0 when it failed, answered with an
// HTTP error page or was stopped through cancelSource (may be null; see HttpGetToBuffer).
int FetchPublishedVersion(const char* versionUrl, char* published,
                          const std::atomic<std::uint8_t>* cancelSource = nullptr);
// True when published names a newer version than localVersion.
bool IsNewerVersion(const char* published, const char* localVersion);

// At most once per intervalDays: fetches the published version text at versionUrl and tells
// whether it is newer than localVersion (true, with the text in *published). *lastCheckDay is
// the day of the last completed check (0: never); it is set to today after a completed check and
// reset to today when the clock was set back. A failed request, or an HTTP error page instead of
// the version text, changes nothing. The request gives up after a few seconds, so start-up never
// hangs on it. today supplies the date (tests inject one).
bool CheckForUpdate(const char* versionUrl, const char* localVersion, std::int32_t* lastCheckDay,
                    int intervalDays, std::string* published,
                    const DayClock& today = TodayDayNumber);
