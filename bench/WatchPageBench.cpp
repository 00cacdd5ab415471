// ParseWatchPage on a 20 MiB watch page against reading the same file byte by byte with getc,
// in one run. The page has no meta title, no closing head tag and its player address on the last
// line, so both scans read all of it. Prints the median and the best of the rounds of each, in
// ABBA order, and the ratio.
//   WatchPageBench [rounds]     (VIDFERRY_BENCH_DIR: folder for the page, default /tmp)
#include "site/WatchPage.h"

#include "AbbaRounds.h"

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
    char title[TitleBufferSize];
    char stream[StreamAddressBufferSize];
    bool parsed = true;
    const PairedRounds paired = AbbaRounds(
        rounds,
        [&] {
            return TimedMs([&] {
                std::FILE* file = std::fopen(path.c_str(), "rb");
                int c;
                while ((c = std::getc(file)) != EOF) checksum += c;
                std::fclose(file);
            });
        },
        [&] {
            return TimedMs([&] { parsed = ParseWatchPage(path.c_str(), title, stream) && parsed; });
        });
    ::unlink(path.c_str());

    const double mib = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    std::printf("page: %.1f MiB, parsed: %s, title \"%s\", stream %s (checksum %ld)\n", mib,
                parsed ? "yes" : "NO", title, stream, checksum);
    std::printf("getc byte by byte : %8.1f ms median, %8.1f ms min, of %zu\n",
                Median(paired.reference), Minimum(paired.reference), paired.reference.size());
    std::printf("ParseWatchPage    : %8.1f ms median, %8.1f ms min\n", Median(paired.subject),
                Minimum(paired.subject));
    PrintRatioLine("ParseWatchPage / getc", paired, 1.5);
    return parsed ? 0 : 1;
}
