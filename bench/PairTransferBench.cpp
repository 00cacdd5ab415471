// One picture and sound pair fetched the way a download job fetches it (both at once, the
// entry's counts summed over both on every chunk). Prints seconds and the bytes of each file.
// bench/pair-vs-curl.sh runs it against the curl tool fetching the same two files at once.
//   PairTransferBench <picture url> <sound url> <picture file> <sound file>
#include <chrono>
#include <cstdio>

#include "convert/Encoder.h"
#include "entries/EntryList.h"
#include "jobs/JobContext.h"
#include "jobs/PairTransfer.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <picture url> <sound url> <picture file> <sound file>\n",
                     argv[0]);
        return 2;
    }
    // Without a bridge the row redraws go nowhere; the counts are kept as in the window.
    JobContext context;
    OwnedVideoEntry entry(NewVideoEntry(argv[1]));
    entry->jobContext = &context;
    StreamSource source;
    source.stream.address = argv[1];
    source.sound.address = argv[2];
    FileFetch fetches[2];
    for (int half = 0; half < 2; ++half) {
        fetches[half].request = half == 0 ? &source.stream : &source.sound;
        fetches[half].path = argv[3 + half];
        fetches[half].rules.refuseErrorStatus = true;
    }
    HttpFailure failure;
    const auto start = std::chrono::steady_clock::now();
    const int result = FetchPair(entry.get(), fetches, &failure);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (result != HttpComplete) {
        std::fprintf(stderr, "the pair failed: %s\n", failure.text);
        return 1;
    }
    std::printf("%.6f %lld %lld %lld\n", took.count(), static_cast<long long>(FileSizeOf(argv[3])),
                static_cast<long long>(FileSizeOf(argv[4])),
                static_cast<long long>(entry->bytesDone.load()));
    return 0;
}
