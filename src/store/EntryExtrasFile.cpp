/*
 * Keeps extra per-entry data in a companion file beside the entry list. SaveEntryExtras turns each
 * entry into tagged text fields, drops the empty ones, and writes only the entries that have any,
 * each under its position and source. LoadEntryExtras reads the records back and gives one to an
 * entry only when that position still holds the same source; tags it does not know are read and
 * ignored. SaveEntryListAndExtras writes the list first and writes the companion, at the path
 * EntryExtrasPath derives, only after the list succeeded.
 */
#include "store/EntryExtrasFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entries/EntryList.h"
#include "entries/EntryRecord.h"
#include "store/AtomicFile.h"
#include "store/EntryListFile.h"
#include "support/FixedTexts.h"
#include "support/RecordStream.h"

namespace {

// Every field is a tagged text, so a later version can add fields that this one skips.
enum ExtrasTag : std::uint16_t {
    TagListItem = 1,
    TagReason = 2,
    TagReasonDetail = 3,
    TagComplete = 4,
    // The kept files: tag + 10 * half.
    TagKeptName = 10,
    TagKeptLength = 11,
    TagKeptEtag = 12,
    TagKeptLastModified = 13,
    // The part range, in milliseconds (the end absent: to the video's end). After the kept
    // files' tags of both halves.
    TagRangeFrom = 30,
    TagRangeTo = 31,
};
// The second kept file's tags are the first's plus this step: 20 to 23.
constexpr std::uint16_t HalfStep = 10;
// Longer fields are cut (and then fail their checks); no field of ours comes near.
constexpr int FieldMaximum = 4096;
// More fields than any version writes: the record is damaged.
constexpr std::uint16_t FieldsMaximum = 256;

struct Field {
    std::uint16_t tag;
    std::string value;
};

std::vector<Field> FieldsOf(const VideoEntry* entry) {
    std::vector<Field> fields;
    const auto add = [&fields](std::uint16_t tag, const std::string& value) {
        // Empty values are never written, so an absent field and an empty one load the same way.
        if (!value.empty()) fields.push_back({tag, value});
    };
    add(TagListItem, entry->listItemId);
    char text[EntryReasonMaximum + 1];
    CopyEntryReason(entry, text, sizeof text);
    add(TagReason, text);
    CopyEntryReasonDetail(entry, text, sizeof text);
    add(TagReasonDetail, text);
    const KeptDownload kept = CopyKeptDownload(entry);
    // Only "1" is written; TakeField treats any other value as not complete.
    if (kept.complete) add(TagComplete, "1");
    for (std::uint16_t half = 0; half < 2; ++half) {
        const KeptFile& file = kept.files[half];
        // A half with no name writes none of its fields, not even its length.
        if (file.name.empty()) continue;
        const std::uint16_t base = static_cast<std::uint16_t>(half * HalfStep);
        add(base + TagKeptName, file.name);
        add(base + TagKeptLength, std::to_string(file.length));
        add(base + TagKeptEtag, file.etag);
        add(base + TagKeptLastModified, file.lastModified);
    }
    // A whole range writes neither bound, and a negative toMs, meaning up to the video's end, is
    // left out.
    if (!entry->range.whole()) {
        add(TagRangeFrom, std::to_string(entry->range.fromMs));
        if (entry->range.toMs >= 0) add(TagRangeTo, std::to_string(entry->range.toMs));
    }
    return fields;
}

// A decimal length as written above; -1 for anything else.
std::int64_t ParseLength(const std::string& text) {
    // Allowing at most 18 digits keeps value * 10 from overflowing int64; "007" reads as 7, while
    // "-1" and "1e3" give -1.
    if (text.empty() || text.size() > 18) return -1;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string ReadText(RecordStream* in, int maximum) {
    std::unique_ptr<char, decltype(&std::free)> text(RecordStream_ReadString32(in, maximum),
                                                     &std::free);
    // A null read becomes the empty text.
    return text ? std::string(text.get()) : std::string();
}

// What one record gives its entry; kept files that fail their checks are dropped whole.
struct ReadExtras {
    std::string listItemId;
    std::string reason;
    std::string reasonDetail;
    KeptDownload kept;
    TimeRange range;
};

void TakeField(ReadExtras* extras, const Field& field) {
    switch (field.tag) {
    case TagListItem: extras->listItemId = field.value; return;
    case TagReason: extras->reason = field.value; return;
    case TagReasonDetail: extras->reasonDetail = field.value; return;
    case TagComplete: extras->kept.complete = field.value == "1"; return;
    case TagRangeFrom: extras->range.fromMs = ParseLength(field.value); return;
    case TagRangeTo: extras->range.toMs = ParseLength(field.value); return;
    default: break;
    }
    // Only tags 10 to 29 belong to the kept files; any other unknown tag is dropped here.
    if (field.tag < TagKeptName || field.tag >= TagKeptName + 2 * HalfStep) return;
    // For example, tag 22 gives half (22 - 10) / 10 = 1 and slot 12 % 10 = 2, the second file's
    // etag; slots 4 to 9 are ignored.
    const int half = (field.tag - TagKeptName) / HalfStep;
    KeptFile& file = extras->kept.files[half];
    switch ((field.tag - TagKeptName) % HalfStep) {
    case 0: file.name = field.value; return;
    case 1: file.length = ParseLength(field.value); return;
    case 2: file.etag = field.value; return;
    case 3: file.lastModified = field.value; return;
    default: return;
    }
}

// A kept download is used only when every name it holds is one of ours and its picture is named.
bool KeptUsable(const KeptDownload& kept) {
    // The picture's name must be one of ours; the sound's name may be empty, since not every
    // download has a separate sound file.
    if (!IsKeptDownloadName(kept.files[KeptPicture].name)) return false;
    const std::string& sound = kept.files[KeptSound].name;
    return sound.empty() || IsKeptDownloadName(sound);
}

} // namespace

int SaveEntryExtras(const EntryList* list, const char* path) {
    return ReplaceFileAtomically(path, [list](RecordStream* out) {
        RecordStream_WriteSignature(out, EntryExtrasSignature);
        RecordStream_WriteU32(out, EntryExtrasVersion);
        const int count = EntryCount(list);
        // Records are gathered first because their count is written ahead of them.
        std::vector<std::pair<int, std::vector<Field>>> records;
        for (int i = 0; i < count; ++i) {
            std::vector<Field> fields = FieldsOf(EntryAt(list, i));
            if (!fields.empty()) records.emplace_back(i, std::move(fields));
        }
        RecordStream_WriteU32(out, static_cast<std::uint32_t>(records.size()));
        for (const auto& [position, fields] : records) {
            // Loading uses both the position and the source to find the same entry again.
            RecordStream_WriteU32(out, static_cast<std::uint32_t>(position));
            RecordStream_WriteString32(out, EntryAt(list, position)->source);
            RecordStream_WriteU16(out, static_cast<std::uint16_t>(fields.size()));
            for (const Field& field : fields) {
                RecordStream_WriteU16(out, field.tag);
                RecordStream_WriteString32(out, field.value.c_str());
            }
        }
    });
}

int LoadEntryExtras(EntryList* list, const char* path) {
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(RecordStream_Open(path, StreamRead));
    if (!stream) return 0;
    RecordStream* in = stream.get();
    std::uint32_t version = 0;
    std::uint32_t records = 0;
    // A wrong signature or version, or a short header, gives 0 before any entry is touched.
    if (!RecordStream_CheckSignature(in, EntryExtrasSignature) ||
        RecordStream_ReadU32(in, &version) != 4 || version != EntryExtrasVersion ||
        RecordStream_ReadU32(in, &records) != 4)
        return 0;
    int given = 0;
    for (std::uint32_t r = 0; r < records; ++r) {
        std::uint32_t position = 0;
        std::uint16_t fieldCount = 0;
        // A short read ends the loop; entries already given their records keep them.
        if (RecordStream_ReadU32(in, &position) != 4) break;
        const std::string source = ReadText(in, EntrySourceMaximum + 1);
        // A field count above FieldsMaximum is taken as damage and ends the reading.
        if (RecordStream_ReadU16(in, &fieldCount) != 2 || fieldCount > FieldsMaximum) break;
        ReadExtras extras;
        for (std::uint16_t f = 0; f < fieldCount && !RecordStream_Failed(in); ++f) {
            Field field{};
            if (RecordStream_ReadU16(in, &field.tag) != 2) break;
            field.value = ReadText(in, FieldMaximum);
            TakeField(&extras, field);
        }
        // A record cut short by the damage is not used.
        if (RecordStream_Failed(in)) break;
        VideoEntry* entry = position < static_cast<std::uint32_t>(EntryCount(list))
                                ? EntryAt(list, static_cast<int>(position))
                                : nullptr;
        // A record whose position lies past the list's end, or now holds another source, is
        // skipped, and reading goes on with the next record.
        if (entry == nullptr || source != entry->source) continue;
        // A field missing from the record clears the entry's list item and reason rather than
        // leaving the old values.
        entry->listItemId = extras.listItemId;
        SetEntryReason(entry, extras.reason.c_str(), extras.reasonDetail.c_str());
        if (KeptUsable(extras.kept)) SetKeptDownload(entry, extras.kept);
        // A damaged range converts the whole rather than a garbled part.
        if (CheckRange(extras.range, -1) == RangeProblem::None &&
            extras.range.fromMs <= TimeTextMaximumMs && extras.range.toMs <= TimeTextMaximumMs)
            entry->range = extras.range;
        // given counts the entries that received a record, not the records read.
        ++given;
    }
    return given;
}

std::string EntryExtrasPath(const char* listPath) {
    // No list, no companion: callers may pass none.
    if (listPath == nullptr || listPath[0] == '\0') return {};
    std::string path(listPath);
    // "/a/list.dat" becomes "/a/list-extras.dat"; "/a/list.txt" and "/a.b/list" get "-extras"
    // appended at the end.
    constexpr std::string_view extension = ".dat";
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        path.compare(dot, std::string::npos, extension) == 0)
        return path.insert(dot, "-extras");
    return path + "-extras";
}

int SaveEntryListAndExtras(const EntryList* list, const char* listPath, bool* listWritten) {
    // If the list save fails, the companion is not written, so the old companion stays beside the
    // old list.
    const bool written = SaveEntryList(list, listPath) != 0;
    // listWritten lets a caller that gets 0 tell whether the list or the companion failed.
    if (listWritten != nullptr) *listWritten = written;
    return written && SaveEntryExtras(list, EntryExtrasPath(listPath).c_str()) != 0 ? 1 : 0;
}
