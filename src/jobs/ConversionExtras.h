// What a download's conversion writes besides picture and sound, made ready on the entry's worker:
// the tags as they are, the chapters as a metadata file, the cover fetched by our own transfer.
// The files lie in the run's temporary folder and go with the object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "convert/ExtraArguments.h"
#include "entries/VideoEntry.h"
#include "entries/VideoExtras.h"
#include "jobs/TempFile.h"

struct AppSettings;
struct JobContext;

// Sets what conversions add (the context's extrasWanted and squareCover) from the settings'
// tag and cover choices; chapters always go in.
void ChooseExtras(JobContext& context, const AppSettings& settings);

struct ExtrasRequest {
    // nullptr: nothing is added (a local file keeps its own tags).
    const VideoExtras* extras = nullptr;
    const char* tempFolder = nullptr;
    // The media's length by the extractor, for the chapters; -1 when unknown.
    std::int64_t durationUs = -1;
};

// The most bytes of a thumbnail fetched; a larger one is no cover.
inline constexpr std::int64_t CoverByteLimit = 8 * 1024 * 1024;

class ConversionExtras {
public:
    // Worker: takes what the context's choices (ExtrasChoice) and the entry's preset want.
    ConversionExtras(VideoEntry* entry, const ExtrasRequest& request);
    ConversionExtras(const ConversionExtras&) = delete;
    ConversionExtras& operator=(const ConversionExtras&) = delete;

    // nullptr when there is nothing to add.
    const OutputExtras* output() const { return any_ ? &output_ : nullptr; }
    // What was left out and why, for the entry's details (NoteSeparator between); empty when
    // nothing was.
    const std::string& notes() const { return notes_; }

private:
    void addNote(const std::string& note);
    void prepareChapters(const ExtrasRequest& request, int presetId, const TimeRange& part);
    void prepareCover(VideoEntry* entry, const ExtrasRequest& request);

    OutputExtras output_;
    bool any_ = false;
    std::string notes_;
    std::optional<TempFile> chapters_;
    std::optional<TempFile> cover_;
};
