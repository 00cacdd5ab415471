/*
 * Gathers, on the entry's worker, what a conversion may embed besides picture and sound.
 * ChooseExtras stores the settings' choices in the job context as bits, and the constructor reads
 * them back with the entry's preset to fill output_ with tags, a chapter metadata file and a
 * fetched cover. Each part left out for a reason adds a note; any_ turns true only once a part is
 * really set, so output() stays nullptr when none was.
 */
#include "jobs/ConversionExtras.h"

#include <fstream>

#include "convert/ChapterMetadata.h"
#include "convert/Encoder.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobContext.h"
#include "site/CoverChoice.h"
#include "site/Http.h"
#include "support/FixedTexts.h"

namespace {

constexpr std::size_t CoverSignatureBytes = 16;

// Reads at most CoverSignatureBytes from the start of the file; gcount passes how many arrived, so
// a shorter file is judged on fewer bytes and one that did not open on none.
CoverKind CoverKindOfFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char bytes[CoverSignatureBytes] = {};
    file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return CoverKindOf(bytes, static_cast<std::size_t>(file.gcount()));
}

bool WriteText(const char* path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the check lets a failed flush count as a failed write, not only a failed
    // write call.
    file.close();
    return !file.fail();
}

} // namespace

void ChooseExtras(JobContext& context, const AppSettings& settings) {
    context.extrasWanted.store(static_cast<std::uint8_t>(
        EmbeddedChapters | (settings.keepTags != 0 ? EmbeddedTags : 0) |
        (settings.embedCover != 0 ? EmbeddedCover : 0)));
    context.squareCover.store(settings.squareCover != 0 ? 1 : 0);
}

ConversionExtras::ConversionExtras(VideoEntry* entry, const ExtrasRequest& request) {
    if (request.extras == nullptr) return;
    const JobContext& context = ContextOf(entry);
    const std::uint8_t wanted = context.extrasWanted.load();
    // Tags go in only when wanted and not empty; the chapters below follow only the preset and the
    // chapters themselves, not these bits.
    if ((wanted & EmbeddedTags) != 0 && !request.extras->tags.empty()) {
        output_.tags = request.extras->tags;
        any_ = true;
    }
    prepareChapters(request, entry->preset, entry->range);
    if ((wanted & EmbeddedCover) != 0 && PresetTakesCover(entry->preset)) {
        output_.squareCover = context.squareCover.load() != 0;
        prepareCover(entry, request);
    }
}

void ConversionExtras::addNote(const std::string& note) {
    if (!notes_.empty()) notes_ += NoteSeparator;
    notes_ += note;
}

void ConversionExtras::prepareChapters(const ExtrasRequest& request, int presetId,
                                       const TimeRange& part) {
    if (request.extras->chapters.empty() || !PresetHoldsChapters(presetId)) return;
    ChapterCleaning cleaning;
    // An unknown or zero length (durationUs -1 or 0) goes in as 0 seconds; 90,000,000 µs goes in
    // as 90.0.
    const std::string text =
        ChapterMetadataText(request.extras->chapters,
                            request.durationUs > 0 ? request.durationUs / 1e6 : 0, &cleaning,
                            part);
    // These cleaning notes are kept even when no text results and no file is written.
    if (cleaning.reordered) addNote(ChaptersReorderedNote);
    if (cleaning.dropped > 0) addNote(ChaptersDroppedNote);
    if (text.empty()) return;
    chapters_.emplace(request.tempFolder, "chp");
    if (!chapters_->made() || !WriteText(chapters_->path(), text)) {
        addNote(ChaptersNotWrittenNote);
        return;
    }
    output_.chaptersPath = chapters_->path();
    any_ = true;
}

void ConversionExtras::prepareCover(VideoEntry* entry, const ExtrasRequest& request) {
    const VideoThumbnail* thumbnail = ChooseCoverThumbnail(request.extras->thumbnails);
    if (thumbnail == nullptr) return;
    cover_.emplace(request.tempFolder, "img");
    if (!cover_->made()) return;
    HttpFileRules rules;
    rules.refuseErrorStatus = true;
    rules.stallLimitMs = ContextOf(entry).transferStallMs;
    // Cutting one byte past the limit lets a larger thumbnail show as a size above CoverByteLimit
    // below without fetching all of it.
    rules.cutAtBytes = CoverByteLimit + 1;
    const int result = HttpGetToFile(thumbnail->url.c_str(), cover_->path(), AgentText, nullptr,
                                     nullptr, &entry->cancel, rules);
    if (result != HttpComplete) {
        // A transfer ended by Stop leaves no note.
        if (result != HttpCancelled) addNote(CoverNotFetchedNote);
        return;
    }
    const std::int64_t size = FileSizeOf(cover_->path());
    if (size > CoverByteLimit) {
        addNote(CoverTooLargeNote);
        return;
    }
    if (CoverKindOfFile(cover_->path()) == CoverKind::NotAPicture) {
        addNote(CoverNotAPictureNote);
        return;
    }
    // The path is that of cover_, which this object holds, so the file stays as long as the object
    // does.
    output_.coverPath = cover_->path();
    any_ = true;
}
