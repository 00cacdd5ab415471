#include <cstring>
#include <string>

#include "MemoryFile.h"
#include "site/WatchPage.h"
#include "support/FixedTexts.h"

// Any server may send any page: the parser stays within its buffers and yields either nothing
// or a title fit for a file name and a stream address on the site.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFile file(data, size);
    if (!file.ok()) return 0;
    char title[TitleBufferSize];
    char stream[StreamAddressBufferSize];
    std::memset(title, 'T', sizeof title);
    std::memset(stream, 'S', sizeof stream);
    title[0] = stream[0] = '\0';
    const bool found = ParseWatchPage(file.path(), title, stream);
    if (std::memchr(title, '\0', sizeof title) == nullptr ||
        std::memchr(stream, '\0', sizeof stream) == nullptr)
        __builtin_trap();
    if (!found) return 0;
    const std::size_t titleLength = std::strlen(title);
    if (titleLength == 0 || title[titleLength - 1] == ' ' ||
        (title[titleLength - 1] >= '0' && title[titleLength - 1] <= '9'))
        __builtin_trap();
    for (const char* c = title; *c != '\0'; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
              *c == ' ' || *c == '-' || *c == '_'))
            __builtin_trap();
    const std::string prefix = std::string("http://") + SiteHost + "/get_video.php?";
    if (std::strncmp(stream, prefix.c_str(), prefix.size()) != 0) __builtin_trap();
    return 0;
}
