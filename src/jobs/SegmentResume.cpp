#include "jobs/SegmentResume.h"

#include <cstdio>
#include <fstream>

#include "store/AtomicFile.h"
#include "support/RecordStream.h"

namespace {
constexpr char Signature[] = "vidferry-segments 1";
// A state line is far shorter.
constexpr std::streamsize LineLimit = 200;
} // namespace

std::string SegmentResumePath(const std::string& workingFile) {
    return workingFile + ".segments";
}

bool ReadSegmentResume(const std::string& workingFile, SegmentResumeState* state) {
    std::ifstream in(SegmentResumePath(workingFile), std::ios::binary);
    if (!in) return false;
    std::string text(static_cast<std::size_t>(LineLimit), '\0');
    in.read(text.data(), LineLimit);
    text.resize(static_cast<std::size_t>(in.gcount()));
    unsigned long long count = 0;
    unsigned long long hash = 0;
    unsigned long long done = 0;
    long long bytes = -1;
    char end = '\0';
    const std::string format = std::string(Signature) + " %llu %llx %llu %lld%c";
    if (std::sscanf(text.c_str(), format.c_str(), &count, &hash, &done, &bytes, &end) != 5 ||
        end != '\n' || done > count || bytes < 0)
        return false;
    state->pieceCount = static_cast<std::size_t>(count);
    state->listHash = hash;
    state->piecesDone = static_cast<std::size_t>(done);
    state->bytesDone = bytes;
    return true;
}

bool WriteSegmentResume(const std::string& workingFile, const SegmentResumeState& state) {
    char line[LineLimit];
    const int length = std::snprintf(line, sizeof line, "%s %llu %llx %llu %lld\n", Signature,
                                     static_cast<unsigned long long>(state.pieceCount),
                                     static_cast<unsigned long long>(state.listHash),
                                     static_cast<unsigned long long>(state.piecesDone),
                                     static_cast<long long>(state.bytesDone));
    // The pieces' own writes are not synced either, and the state is saved twice a second while
    // they arrive: a sync would stall the transfer for nothing. After a system crash the state
    // may be older than the file (the surplus is cut off) or claim more than it holds (the
    // transfer starts over); the end of the process tears neither.
    return ReplaceFileAtomically(
               SegmentResumePath(workingFile).c_str(),
               [&](RecordStream* out) { RecordStream_Write(out, line, length); },
               FileSafety::AgainstProcessEnd) == 1;
}
