/*
 * Fuzzes Mp4InputStreams with the input served as random-access reads, then traps on any stream
 * description outside the allowed sizes.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "convert/Mp4Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An offset at or past the end, or a zero count, gives 0. Otherwise only what is left is
    // copied: size 10, offset 8, count 4 copies 2.
    const ReadAt read = [data, size](std::uint64_t offset, void* buffer, std::size_t count) {
        if (offset >= size || count == 0) return std::size_t{0};
        const std::size_t available = std::min<std::size_t>(count, size - offset);
        std::memcpy(buffer, data + offset, available);
        return available;
    };
    const InputStreams streams = Mp4InputStreams(read);
    // Whatever the header held, the description stays within the sizes the readers allow.
    for (const InputStream& stream : streams.streams) {
        // Written as !(frameRate >= 0) so that a NaN rate traps too.
        if (stream.width < 0 || stream.height < 0 || stream.width > (1 << 20) ||
            stream.height > (1 << 20) || !(stream.frameRate >= 0))
            __builtin_trap();
    }
    return 0;
}
