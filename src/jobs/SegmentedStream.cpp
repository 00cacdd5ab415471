/*
 * Downloads a segmented stream, and its separate sound when there is one, piece by piece into
 * working files in the temporary folder. Each stream's piece list is built first: an HLS playlist
 * is fetched and parsed, DASH fragments come with the request, and a plain file is cut into byte
 * ranges. A resume file beside each working file records the list's size and hash with the pieces
 * and bytes done. A later run reuses that state when the list matches, and the progress callback
 * saves it at most once per half second and once more at the end. SegmentedWorkingFiles owns the
 * names and holds each file open and marked in use for the run; files left holding no piece are
 * removed.
 */
#include "jobs/SegmentedStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "convert/Encoder.h"
#include "entries/EntryList.h"
#include "entries/SegmentedWorkingName.h"
#include "jobs/FailureReasons.h"
#include "jobs/JobCallbacks.h"
#include "jobs/JobContext.h"
#include "jobs/SegmentResume.h"
#include "site/DashFragments.h"
#include "site/HlsPlaylist.h"
#include "site/SegmentList.h"
#include "site/SegmentRange.h"
#include "site/SegmentTransfer.h"
#include "support/FixedTexts.h"
#include "support/OwnedFiles.h"

namespace {

// Names tried for one entry's files before the folder counts as unusable.
constexpr int NameTries = 20;
// The resume files are saved at most this often while pieces arrive (and always at the end).
constexpr auto ResumeSaveInterval = std::chrono::milliseconds(500);

// rfind at position 0 is a prefix test, so any protocol starting with m3u8 counts as HLS.
bool IsHls(const StreamRequest& request) {
    return request.protocol.rfind("m3u8", 0) == 0;
}

// A plain file beside a segmented stream (a DASH picture with a sound file) is fetched as
// pieces of this size where its size is known, else as one.
constexpr std::int64_t PlainFilePieceBytes = std::int64_t{8} << 20;

// For a size of 20 MiB this gives pieces 0-8388607, 8388608-16777215 and 16777216-20971519. With
// size 0 or negative, the second half of the condition lets exactly one pass, giving a piece with
// no range set.
SegmentList PlainFileList(const StreamRequest& request) {
    SegmentList list;
    const std::int64_t size = request.size;
    for (std::int64_t first = 0; first < size || (size <= 0 && list.pieces.empty());
         first += PlainFilePieceBytes) {
        SegmentPiece piece;
        piece.url = request.address;
        if (size > 0) {
            piece.rangeFirst = first;
            piece.rangeLast = std::min(size, first + PlainFilePieceBytes) - 1;
        }
        piece.number = ++list.segmentCount;
        list.pieces.push_back(std::move(piece));
        // Past SegmentListLimit pieces the list is emptied and only its problem is set, which
        // FetchIntoFiles reports as HttpUrlFailed.
        if (list.pieces.size() > SegmentListLimit) {
            list = SegmentList{};
            list.problem = "the stream is too large";
            break;
        }
    }
    return list;
}

// The pieces of one stream: an HLS playlist is fetched and read, a DASH stream's pieces come
// with the extractor's answer.
int ListOf(VideoEntry* entry, const StreamRequest& request, const SegmentRules& rules,
           SegmentList* list, HttpFailure* failure) {
    // An empty protocol marks a plain file, and any protocol not starting with m3u8 is taken as
    // DASH.
    if (request.protocol.empty()) {
        *list = PlainFileList(request);
        return HttpComplete;
    }
    if (!IsHls(request)) {
        const std::string& base = !request.fragmentBaseUrl.empty() ? request.fragmentBaseUrl
                                                                   : request.address;
        *list = DashSegmentList(request.fragments, base);
        return HttpComplete;
    }
    std::string playlist;
    // The fetch is capped in size and watches the entry's cancel flag, so a Stop ends it; a failed
    // fetch returns its result with failure as FetchSmallBody left it.
    const int fetched = FetchSmallBody(request.address, request.headers, rules, AgentText,
                                       HlsPlaylistLimitBytes, &entry->cancel, &playlist, failure);
    if (fetched != HttpComplete) return fetched;
    *list = ParseHlsPlaylist(playlist, request.address);
    return HttpComplete;
}

// Where the file stands for this list: what an earlier run left when it fetched the same list,
// else nothing. *changed when an earlier run's state is there but cannot be continued.
void TakeResumeState(const SegmentList& list, SegmentedFile* file, bool* changed) {
    SegmentResumeState saved;
    if (!ReadSegmentResume(file->path, &saved)) {
        // A state that is there but unreadable is damage; none at all is a first run.
        *changed = *changed || ::access(SegmentResumePath(file->path).c_str(), F_OK) == 0;
        return;
    }
    // The state is kept only when the piece count and list hash match and the file holds at least
    // the bytes claimed. A file of 1000 bytes whose state claims 4000 leaves the file at its
    // default state, so the list starts over.
    if (saved.pieceCount != list.pieces.size() || saved.listHash != SegmentListHash(list) ||
        FileSizeOf(file->path.c_str()) < saved.bytesDone) {
        *changed = true;
        return;
    }
    file->piecesDone = saved.piecesDone;
    file->bytesDone = saved.bytesDone;
}

// A failed write is ignored: the next timed save or the final one in FetchIntoFiles tries again.
void SaveResumeState(const SegmentedFile& file) {
    SegmentResumeState state;
    state.pieceCount = file.list->pieces.size();
    state.listHash = SegmentListHash(*file.list);
    state.piecesDone = file.piecesDone;
    state.bytesDone = file.bytesDone;
    WriteSegmentResume(file.path, state);
}

// The entry's counts: the bytes written and arriving, of a total guessed from the pieces done
// (their mean size times the pieces), so that the bar moves with every piece.
class SegmentedProgress {
public:
    SegmentedProgress(VideoEntry* entry, std::vector<SegmentedFile>* files)
        : entry_(entry), files_(files), start_(std::chrono::steady_clock::now()) {}

    void operator()(const SegmentCounts& counts, bool written) {
        ProgressInfo info{};
        info.bytesDone = counts.bytesWritten + counts.bytesArriving;
        // Stays -1, meaning unknown, until at least one piece is done.
        info.totalBytes = -1;
        // With 4 of 10 pieces done and 2,000,000 bytes written, the mean is 500,000 and the guess
        // 5,000,000. The guess is raised to bytesDone + 1 so the bar never shows full early; once
        // every piece is in, the written bytes are the total.
        if (counts.piecesDone >= counts.pieceCount) {
            info.totalBytes = counts.bytesWritten;
        } else if (counts.piecesDone > 0) {
            const double mean =
                static_cast<double>(counts.bytesWritten) / static_cast<double>(counts.piecesDone);
            const auto guessed = static_cast<std::int64_t>(mean * static_cast<double>(counts.pieceCount));
            info.totalBytes = std::max(guessed, info.bytesDone + 1);
        }
        const auto now = std::chrono::steady_clock::now();
        info.elapsedMs = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count());
        info.phase = PhaseReceiving;
        info.context = entry_;
        DownloadProgress(&info);
        // Only reports that follow a write save the state, and each save covers every stream of
        // the entry, not only the one that wrote.
        if (written && now - savedAt_ >= ResumeSaveInterval) {
            savedAt_ = now;
            for (const SegmentedFile& file : *files_) SaveResumeState(file);
        }
    }

private:
    VideoEntry* entry_;
    std::vector<SegmentedFile>* files_;
    std::chrono::steady_clock::time_point start_;
    // Starting at the clock's epoch lets the first written report save at once.
    std::chrono::steady_clock::time_point savedAt_{};
};

// The whole failure is reset before the text is set, so nothing from an earlier step is left in
// it.
void Fail(HttpFailure* failure, const std::string& text) {
    if (failure == nullptr) return;
    *failure = HttpFailure{};
    std::snprintf(failure->text, sizeof failure->text, "%s", text.c_str());
}

// Goes by the resume files: a working file counts as holding pieces only when its saved state
// records at least one piece done.
bool HoldsPieces(const SegmentedWorkingFiles& files) {
    for (int i = 0; i < files.count(); ++i) {
        SegmentResumeState state;
        if (ReadSegmentResume(files.path(i), &state) && state.piecesDone > 0) return true;
    }
    return false;
}

// Keeps only the pieces that the entry's part needs; false (and the reason) for a part past the
// stream's end.
bool TakePart(const VideoEntry* entry, SegmentList* list, std::int64_t* startUs,
              HttpFailure* failure) {
    *startUs = 0;
    // A whole-video entry keeps every piece and starts at 0.
    if (entry->range.whole()) return true;
    const std::int64_t durationUs = SegmentListDurationUs(*list);
    // The duration is in microseconds and CheckRange takes milliseconds, so 90,000,000 us is
    // checked as 90,000 ms.
    if (CheckRange(entry->range, durationUs / 1000) != RangeProblem::None) {
        Fail(failure, RangePastEndReason);
        return false;
    }
    CoveringPieces covering = PiecesCovering(*list, entry->range);
    *list = std::move(covering.list);
    *startUs = covering.startUs;
    return true;
}

int FetchIntoFiles(VideoEntry* entry, const StreamSource& source,
                   const SegmentedWorkingFiles& files, HttpFailure* failure,
                   InputsKnown* inputs) {
    StartDownloading(entry, source.title);
    SegmentRules rules;
    rules.stallLimitMs = ContextOf(entry).transferStallMs;
    const StreamRequest* requests[2] = {&source.stream, &source.sound};
    // An empty sound address means a single stream: only lists[0] and files.path(0) are used.
    const int count = source.sound.address.empty() ? 1 : 2;
    // The lists must outlive the streams, whose files point into them; both live until this
    // function returns.
    SegmentList lists[2];
    std::vector<SegmentedFile> streams;
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const int listed = ListOf(entry, *requests[i], rules, &lists[i], failure);
        // A listing failure returns before any resume state is read or written.
        if (listed != HttpComplete) return listed;
        if (!lists[i].problem.empty()) {
            Fail(failure, lists[i].problem);
            return HttpUrlFailed;
        }
        std::int64_t startUs = 0;
        if (!TakePart(entry, &lists[i], &startUs, failure)) return HttpUrlFailed;
        if (inputs != nullptr) inputs->startsUs[static_cast<std::size_t>(i)] = startUs;
        SegmentedFile file;
        file.list = &lists[i];
        file.headers = requests[i]->headers;
        file.path = files.path(i);
        // Only a pair gets names that tell its two files apart.
        if (count == 2) file.name = i == 0 ? "the picture" : "the sound";
        // changed gathers over both streams, so one note covers either of them being restarted.
        TakeResumeState(lists[i], &file, &changed);
        streams.push_back(std::move(file));
    }
    if (changed) SetEntryReason(entry, SegmentsStartedOverNote);
    // Taken from the first list after TakePart cut it to the part, and clamped at 0.
    if (inputs != nullptr) inputs->durationUs = std::max<std::int64_t>(0, SegmentListDurationUs(lists[0]));
    SegmentedProgress progress(entry, &streams);
    const SegmentReport report = [&progress](const SegmentCounts& counts, bool written) {
        progress(counts, written);
    };
    const int result =
        FetchSegmentedFiles(&streams, rules, AgentText, report, &entry->cancel, failure);
    // Saved after every result, a Stop or failure included, so the next run continues from the
    // last piece written.
    for (const SegmentedFile& file : streams) SaveResumeState(file);
    return result;
}

} // namespace

SegmentedWorkingFiles::SegmentedWorkingFiles(const char* tempFolder, const VideoEntry* entry,
                                             int count)
    : count_(std::clamp(count, 1, 2)) {
    // Without a temporary folder made_ stays false and no file is opened.
    if (tempFolder == nullptr || tempFolder[0] == '\0') return;
    std::string folder = tempFolder;
    if (folder.back() != '/') folder += '/';
    const std::string stem = folder + SegmentedWorkingStem(entry);
    // Tries the stem, then stem-2, stem-3 and so on up to NameTries. A name is taken only when
    // every file of the set opens and is marked in use; otherwise all marks of that try are
    // released before the next.
    for (int attempt = 1; attempt <= NameTries && !made_; ++attempt) {
        const std::string base = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        bool all = true;
        for (int i = 0; i < count_ && all; ++i) {
            paths_[i] = SegmentedWorkingFileName(base, i);
            // A path too long for PathBufferSize ends the constructor with made_ false.
            if (paths_[i].size() >= static_cast<std::size_t>(PathBufferSize)) return;
            marks_[i] = std::make_unique<FileDescriptor>(
                ::open(paths_[i].c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
            all = marks_[i]->get() >= 0 && MarkFileInUse(marks_[i]->get()) == 1;
        }
        made_ = all;
        if (!made_)
            for (auto& mark : marks_) mark.reset();
    }
}

// Deletes each resume file and working file, then closes its mark. With made_ false afterwards, a
// second call does nothing.
void SegmentedWorkingFiles::remove() {
    if (!made_) return;
    for (int i = 0; i < count_; ++i) {
        ::unlink(SegmentResumePath(paths_[i]).c_str());
        ::unlink(paths_[i].c_str());
        marks_[i].reset();
    }
    made_ = false;
}

int FetchSegmentedStreams(VideoEntry* entry, const StreamSource& source,
                          SegmentedWorkingFiles& files, HttpFailure* failure,
                          InputsKnown* inputs) {
    const int result = FetchIntoFiles(entry, source, files, failure, inputs);
    // After a failure or Stop the files go only when no resume state records a done piece, so
    // earlier progress stays for the next run. A complete result keeps them for the conversion.
    if (result != HttpComplete && files.made() && !HoldsPieces(files)) files.remove();
    return result;
}
