// The names of a segmented stream's working files in the temporary folder: "seg<16 hex>.v.part"
// (the picture, or the one stream) and ".a.part" (the sound), "-<n>" after the digits for a
// second run of the same video at the same time, each with its resume file "<file>.segments"
// beside it. What removes them when no entry can continue them any more.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct VideoEntry;

// The working files' stem of the entry: "seg" and 16 hex digits from its source, list item and
// preset, so that every run of the entry finds its files again.
std::string SegmentedWorkingStem(const VideoEntry* entry);

// A run's working file: the picture (or the one stream) at index 0, the sound at 1; run is the
// stem, with "-<n>" for the n-th run of the same video at once (a folder before it stays).
std::string SegmentedWorkingFileName(const std::string& run, int index);

// What a name of that shape tells.
struct SegmentedName {
    // "seg<16 hex>": whose files these are (see SegmentedWorkingStem).
    std::string stem;
    // The stem with its "-<n>": the files of one run.
    std::string run;
    // The working file itself (else its resume file, or what a killed save of that left).
    bool working = false;
};
std::optional<SegmentedName> ReadSegmentedName(std::string_view name);

// Deletes the segmented working files directly in folder whose run chosen accepts, with their
// resume files; the files of a run that a live process holds stay, its resume file too.
// Returns the number of files deleted.
int RemoveSegmentedWorkingFiles(const char* folder,
                                const std::function<bool(const SegmentedName&)>& chosen);
