// From an address of today's kind to the first byte of its stream through our extractor path
// (yt-dlp's JSON document, our choice of stream, our transfer; this page's stream needs no
// request headers), against `yt-dlp -g` alone on the same address, in one run against the fake
// site (tests/fakesite). The two alternate for a few rounds and the medians are compared.
//
// ExtractorBench [rounds]   (default 5)

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/FakeSite.h"
#include "site/Extractor.h"
#include "site/Http.h"
#include "support/ChildProcess.h"
#include "support/FixedTexts.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct FirstByte {
    bool arrived = false;
};

// Stops the transfer at its first chunk of the body.
int StopAtFirstChunk(ProgressInfo* info) {
    if (info->phase == PhaseReceiving && info->bytesDone > 0) {
        static_cast<FirstByte*>(info->context)->arrived = true;
        info->cancel = 1;
    }
    return 0;
}

// Our path, as the download job takes it: the address tried as a media file (a page answers),
// extractor, chosen stream with the headers it needs, first byte. Negative when it failed.
double OurPath(const std::string& extractor, const std::string& address, const std::string& sink) {
    const auto start = Clock::now();
    HttpFileRules tryAsFile;
    tryAsFile.mediaOnly = true;
    if (HttpGetToFile(address.c_str(), sink.c_str(), AgentText, nullptr, nullptr, nullptr,
                      tryAsFile) != HttpNotMedia) {
        std::fprintf(stderr, "the page was taken for a media file\n");
        return -1;
    }
    const ExtractorAnswer answer =
        RunExtractor(extractor, address, {240, false, 96}, nullptr, nullptr);
    if (answer.outcome != ExtractorOutcome::Found || answer.plan.streams.empty()) {
        std::fprintf(stderr, "extractor failed: %s\n", answer.reason.c_str());
        return -1;
    }
    FirstByte first;
    HttpFileRules stream;
    stream.refuseErrorStatus = true;
    stream.headers = answer.plan.streams.front().headers;
    HttpGetToFile(answer.plan.streams.front().url.c_str(), sink.c_str(), AgentText, &StopAtFirstChunk, &first,
                  nullptr, stream);
    const double seconds = Seconds(Clock::now() - start);
    return first.arrived ? seconds : -1;
}

// The reference: yt-dlp -g alone prints the stream's address.
double ReferencePath(const std::string& extractor, const std::string& address) {
    const auto start = Clock::now();
    std::string printed;
    ChildOptions options;
    options.outputLine = [&printed](std::string_view line) {
        printed.assign(line);
        return true;
    };
    const ChildResult run = RunChildProcess({extractor, "-g", "--", address}, options);
    const double seconds = Seconds(Clock::now() - start);
    return run.end == ChildEnd::Exited && run.exitCode == 0 && !printed.empty() ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string extractor = FindExtractor();
    if (extractor.empty()) {
        std::fprintf(stderr, "yt-dlp is not installed\n");
        return 2;
    }
    FakeSite site;
    ScopedProxy proxy(site.proxy());
    Sandbox box;
    const std::string sink = box.path("stream");
    const std::string address = "http://videos.example/page/guarded";

    // Once each before measuring: the fake site makes its media files, the system caches yt-dlp.
    if (OurPath(extractor, address, sink) < 0 || ReferencePath(extractor, address) < 0) return 1;

    std::vector<double> ours;
    std::vector<double> reference;
    for (int i = 0; i < rounds; ++i) {
        const double a = OurPath(extractor, address, sink);
        const double b = ReferencePath(extractor, address);
        if (a < 0 || b < 0) return 1;
        ours.push_back(a);
        reference.push_back(b);
    }
    const double ourMedian = Median(ours);
    const double referenceMedian = Median(reference);
    std::printf("extractor %s, %d rounds, medians:\n", extractor.c_str(), rounds);
    std::printf("  address to first byte through our extractor path: %.3f s\n", ourMedian);
    std::printf("  yt-dlp -g alone on the same address:              %.3f s\n", referenceMedian);
    std::printf("  ratio: %.2fx (goal: at most 1.10x)\n", ourMedian / referenceMedian);
    return 0;
}
