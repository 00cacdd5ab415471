// ParseWatchPage on a 20 MiB watch page against reading the same file byte by byte with getc,
// in one run. The page has no meta title, no closing head tag and its player address on the last
// line, so both scans read all of it. Prints the best of several rounds of each and the ratio.
//   WatchPageBench [rounds]     (VIDFERRY_BENCH_DIR: folder for the page, default /tmp)
#include "site/WatchPage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t PageBytes = 20u * 1024 * 1024;

std::string MakePage() {
    std::string page = "<html>\n<body>\n";
    const char* pieces[] = {
        "<div class=\"watch-comment\" id=\"c%d\">\n",
        "<a href=\"/user/someone%d\" title=\"A &amp; B > C\">someone</a>\n",
        "<span>Great video, thanks &#33; &quot;really&quot; number %d</span>\n",
        "<!-- comment %d with <b>markup</b> and <!-- nested --> parts -->\n",
        "<script>var related%d = ('/watch?v=abc', 12, \"x\");</script>\n",
        "<img src='/img/thumb%d.jpg' alt='thumbnail' width=120 height=90>\n",
        "text without tags, line %d, with some words to make it longer than short\n",
        "</div>\n",
    };
    char line[256];
    for (int n = 0; page.size() < PageBytes; ++n) {
        std::snprintf(line, sizeof line, pieces[n % 8], n);
        page += line;
    }
    page += "<title>Benchmark Page</title>\n";
    page += "var fullscreenUrl = '/watch_fullscreen?video_id=bench1&l=3&t=tok&fs=1';\n";
    return page;
}

template <typename Work> double BestSeconds(int rounds, Work work) {
    double best = 1e100;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const char* folder = std::getenv("VIDFERRY_BENCH_DIR");
    std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/watch-page-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return 1;
    const std::string page = MakePage();
    if (::write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size())) return 1;
    ::close(fd);

    long checksum = 0;
    const double getcSeconds = BestSeconds(rounds, [&] {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        int c;
        while ((c = std::getc(file)) != EOF) checksum += c;
        std::fclose(file);
    });
    char title[TitleBufferSize];
    char stream[StreamAddressBufferSize];
    bool parsed = true;
    const double parseSeconds = BestSeconds(
        rounds, [&] { parsed = ParseWatchPage(path.c_str(), title, stream) && parsed; });
    ::unlink(path.c_str());

    const double mib = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    std::printf("page: %.1f MiB, parsed: %s, title \"%s\", stream %s (checksum %ld)\n", mib,
                parsed ? "yes" : "NO", title, stream, checksum);
    std::printf("getc byte by byte : %8.1f ms  %8.1f MiB/s\n", getcSeconds * 1e3,
                mib / getcSeconds);
    std::printf("ParseWatchPage    : %8.1f ms  %8.1f MiB/s\n", parseSeconds * 1e3,
                mib / parseSeconds);
    std::printf("ratio ParseWatchPage / getc (time): %.2f\n", parseSeconds / getcSeconds);
    return parsed ? 0 : 1;
}
