// RecordStream against stdio on the same elements: 256 MiB of mixed 2- and 4-byte values, short
// and long strings and raw blocks, written and then read back, in one run. Prints the throughput
// of each and the ratio RecordStream / stdio.
#include "support/RecordStream.h"

#include "support/Memory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The plan grows record by record until its byte count reaches at least this, so the last record
// may overshoot it.
constexpr std::uint64_t TargetBytes = 256ull * 1024 * 1024;
// Plan lengths for 16-bit strings stay in 0..260 (record*37 mod 261). A 262-byte buffer holds the
// longest plus its terminator.
constexpr int String16Limit = 262;
// Plan lengths for 32-bit strings are 0..2001, one per entry of texts.
constexpr int String32Limit = 2002;
// Cycles once per record. The read and write buffers are sized to the largest, 65536.
constexpr std::array<int, 6> BlockSizes = {12, 100, 1000, 4096, 10240, 65536};

enum class Kind { U16, U32, String16, String32, Block };

// size is the byte width for values, the character count for strings and the byte count for
// blocks.
struct Element {
    Kind kind;
    int size;
};

struct Workload {
    std::vector<Element> plan;
    std::vector<std::string> texts; // texts[n] holds n characters
    std::vector<unsigned char> block;
    std::uint64_t bytes = 0;
    std::string path;     // rewritten by the write benchmarks
    std::string readPath; // written once, read by the read benchmarks
};

// A function-local static, built on the first call and shared by every benchmark and by main. The
// language makes its initialisation run once.
Workload& Work() {
    static Workload work = [] {
        Workload w;
        w.texts.resize(String32Limit);
        for (int n = 0; n < String32Limit; ++n) {
            w.texts[n].resize(static_cast<std::size_t>(n));
            // Each text has exactly n characters and no inner zero byte, so strlen of texts[n] is
            // n.
            for (int i = 0; i < n; ++i) w.texts[n][i] = static_cast<char>('a' + (i * 7 + n) % 26);
        }
        w.block.resize(BlockSizes.back());
        for (std::size_t i = 0; i < w.block.size(); ++i)
            w.block[i] = static_cast<unsigned char>(i * 131);
        // Each record adds five elements. Record 0 has both string lengths 0 and a 12-byte block:
        // 2+4+2+4+12 = 24 bytes. Record 1 has 37, 101 and 100: 2+4+2+37+4+101+100 = 250.
        for (std::uint64_t record = 0; w.bytes < TargetBytes; ++record) {
            const int length16 = static_cast<int>(record * 37 % (String16Limit - 1));
            const int length32 = static_cast<int>(record * 101 % String32Limit);
            const int blockSize = BlockSizes[record % BlockSizes.size()];
            w.plan.push_back({Kind::U16, 2});
            w.plan.push_back({Kind::U32, 4});
            w.plan.push_back({Kind::String16, length16});
            w.plan.push_back({Kind::String32, length32});
            w.plan.push_back({Kind::Block, blockSize});
            // The 2- and 4-byte length prefixes are counted, matching what the stdio writer puts
            // in the file.
            w.bytes += 2 + 4 + 2 + static_cast<std::uint64_t>(length16) + 4 +
                       static_cast<std::uint64_t>(length32) + static_cast<std::uint64_t>(blockSize);
        }
        // VIDFERRY_BENCH_DIR chooses the folder for the files, for example to measure another
        // disk; the default is /tmp.
        const char* folder = std::getenv("VIDFERRY_BENCH_DIR");
        std::string pattern =
            std::string(folder != nullptr ? folder : "/tmp") + "/vidferry-bench-XXXXXX";
        // mkstemp creates path with a unique name and the descriptor is closed at once. readPath
        // only borrows that name with ".read" and is created by the first write.
        const int file = ::mkstemp(pattern.data());
        if (file < 0) std::abort();
        ::close(file);
        w.path = pattern;
        w.readPath = pattern + ".read";
        return w;
    }();
    return work;
}

// Writes the lowest byte first; 0x1234 with 2 bytes gives 34 12.
void PutLittleEndian(unsigned char* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t GetLittleEndian(const unsigned char* in, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

// The stream is closed by RecordStreamCloser at the end of scope, so the close and its final flush
// fall inside the timed region, as fclose does for stdio.
void WriteWithRecordStream(const std::string& path) {
    const Workload& w = Work();
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(
        RecordStream_Open(path.c_str(), StreamWrite));
    if (!stream) std::abort();
    std::uint32_t counter = 0;
    for (const Element& e : w.plan) {
        switch (e.kind) {
        case Kind::U16:
            // Both value kinds advance the same counter in the same order as the stdio writer, so
            // the two files can be compared byte for byte.
            RecordStream_WriteU16(stream.get(), static_cast<std::uint16_t>(++counter));
            break;
        case Kind::U32:
            RecordStream_WriteU32(stream.get(), ++counter * 2654435761u);
            break;
        case Kind::String16:
            RecordStream_WriteString16(stream.get(), w.texts[e.size].c_str());
            break;
        case Kind::String32:
            RecordStream_WriteString32(stream.get(), w.texts[e.size].c_str());
            break;
        case Kind::Block:
            RecordStream_Write(stream.get(), w.block.data(), e.size);
            break;
        }
    }
}

// Writes the layout the RecordStream file is checked against in main: 2-byte value, 4-byte value,
// 2-byte length and characters, 4-byte length and characters, then the raw block, all
// little-endian.
void WriteWithStdio(const std::string& path) {
    const Workload& w = Work();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::uint32_t counter = 0;
    unsigned char bytes[4];
    for (const Element& e : w.plan) {
        switch (e.kind) {
        case Kind::U16:
            // Masking to 16 bits matches the uint16_t cast in the RecordStream writer.
            PutLittleEndian(bytes, ++counter & 0xFFFF, 2);
            std::fwrite(bytes, 1, 2, file);
            break;
        case Kind::U32:
            PutLittleEndian(bytes, ++counter * 2654435761u, 4);
            std::fwrite(bytes, 1, 4, file);
            break;
        case Kind::String16:
        case Kind::String32: {
            const char* text = w.texts[e.size].c_str();
            const std::size_t length = std::strlen(text);
            const int countBytes = e.kind == Kind::String16 ? 2 : 4;
            PutLittleEndian(bytes, static_cast<std::uint32_t>(length), countBytes);
            std::fwrite(bytes, 1, static_cast<std::size_t>(countBytes), file);
            std::fwrite(text, 1, length, file);
            break;
        }
        case Kind::Block:
            std::fwrite(w.block.data(), 1, static_cast<std::size_t>(e.size), file);
            break;
        }
    }
    std::fclose(file);
}

// Both readers fold what they read into one sum, so each read's result is used and checked.
std::uint64_t ReadWithRecordStream(const std::string& path) {
    const Workload& w = Work();
    std::unique_ptr<RecordStream, RecordStreamCloser> stream(
        RecordStream_Open(path.c_str(), StreamRead));
    if (!stream) std::abort();
    // The sum takes in each value, each string's length and first byte, and each block's length
    // and last byte. An empty string adds only 0, since its first byte is the terminator.
    std::uint64_t sum = 0;
    std::vector<unsigned char> block(BlockSizes.back());
    char buffer[String16Limit];
    for (const Element& e : w.plan) {
        switch (e.kind) {
        case Kind::U16: {
            std::uint16_t value = 0;
            RecordStream_ReadU16(stream.get(), &value);
            sum += value;
            break;
        }
        case Kind::U32: {
            std::uint32_t value = 0;
            RecordStream_ReadU32(stream.get(), &value);
            sum += value;
            break;
        }
        case Kind::String16:
            // The 16-bit string is read into the fixed buffer with its size as the limit. The
            // 32-bit one comes back allocated and owned by OwnedString.
            RecordStream_ReadString16(stream.get(), buffer, String16Limit);
            sum += std::strlen(buffer) + static_cast<unsigned char>(buffer[0]);
            break;
        case Kind::String32: {
            OwnedString text(RecordStream_ReadString32(stream.get(), String32Limit));
            sum += std::strlen(text.get()) + static_cast<unsigned char>(text.get()[0]);
            break;
        }
        case Kind::Block:
            sum +=
                static_cast<std::uint64_t>(RecordStream_Read(stream.get(), block.data(), e.size));
            // Every block size is at least 12, so the index e.size - 1 is inside the buffer.
            sum += block[static_cast<std::size_t>(e.size) - 1];
            break;
        }
    }
    // Failure is checked once after the loop, keeping per-call checks out of the timed work.
    if (RecordStream_Failed(stream.get())) std::abort();
    return sum;
}

std::uint64_t ReadWithStdio(const std::string& path) {
    const Workload& w = Work();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) std::abort();
    std::uint64_t sum = 0;
    std::vector<unsigned char> block(BlockSizes.back());
    char buffer[String16Limit];
    unsigned char bytes[4];
    bool shortRead = false;
    // A short read is only noted here; the flag is tested after fclose, like RecordStream_Failed
    // in the other reader.
    auto readExactly = [&](void* into, std::size_t length) {
        if (std::fread(into, 1, length, file) != length) shortRead = true;
    };
    for (const Element& e : w.plan) {
        switch (e.kind) {
        case Kind::U16:
        case Kind::U32: {
            const int size = e.kind == Kind::U16 ? 2 : 4;
            readExactly(bytes, static_cast<std::size_t>(size));
            sum += GetLittleEndian(bytes, size);
            break;
        }
        case Kind::String16: {
            readExactly(bytes, 2);
            const std::size_t length = GetLittleEndian(bytes, 2);
            // The length comes from the file, so it is bounded before it is used to write into the
            // 262-byte buffer and place the terminator.
            if (length >= String16Limit - 1) std::abort();
            readExactly(buffer, length);
            buffer[length] = '\0';
            sum += std::strlen(buffer) + static_cast<unsigned char>(buffer[0]);
            break;
        }
        case Kind::String32: {
            readExactly(bytes, 4);
            const std::size_t length = GetLittleEndian(bytes, 4);
            if (length >= String32Limit) std::abort();
            OwnedString text(static_cast<char*>(CheckedAlloc(length + 1)));
            readExactly(text.get(), length);
            text.get()[length] = '\0';
            sum += std::strlen(text.get()) + static_cast<unsigned char>(text.get()[0]);
            break;
        }
        case Kind::Block:
            readExactly(block.data(), static_cast<std::size_t>(e.size));
            // Adds e.size where the RecordStream reader adds RecordStream_Read's return, so the
            // two sums agree only when that return equals the requested size.
            sum += static_cast<std::uint64_t>(e.size) + block[static_cast<std::size_t>(e.size) - 1];
            break;
        }
    }
    std::fclose(file);
    if (shortRead) std::abort();
    return sum;
}

// bytes_per_second comes from iterations times the plan's bytes; MedianReporter later picks up
// that counter.
void BM_RecordStreamWrite(benchmark::State& state) {
    for (auto _ : state) WriteWithRecordStream(Work().path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Work().bytes));
}

void BM_StdioWrite(benchmark::State& state) {
    for (auto _ : state) WriteWithStdio(Work().path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Work().bytes));
}

void BM_RecordStreamRead(benchmark::State& state) {
    // DoNotOptimize keeps the returned sum alive, so the reads cannot be optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(ReadWithRecordStream(Work().readPath));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Work().bytes));
}

void BM_StdioRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadWithStdio(Work().readPath));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Work().bytes));
}

// With three fixed iterations per repetition and five repetitions, the library reports aggregates,
// including the median.
constexpr int Iterations = 3;
constexpr int Repetitions = 5;
BENCHMARK(BM_RecordStreamWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Iterations)
    ->Repetitions(Repetitions);
BENCHMARK(BM_StdioWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Iterations)
    ->Repetitions(Repetitions);
BENCHMARK(BM_RecordStreamRead)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Iterations)
    ->Repetitions(Repetitions);
BENCHMARK(BM_StdioRead)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(Iterations)
    ->Repetitions(Repetitions);

// Keeps the median throughput of each benchmark while the console shows every run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Keeps only the median aggregate's bytes_per_second, keyed by function name, then hands every
    // run to the console reporter.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                medians[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Compares in 64 KiB chunks. Differing lengths show up as unequal read counts. The loop ends when
// both files hit end of file. A file that cannot be opened makes the result false.
bool SameBytes(const std::string& a, const std::string& b) {
    std::FILE* fa = std::fopen(a.c_str(), "rb");
    std::FILE* fb = std::fopen(b.c_str(), "rb");
    bool same = fa != nullptr && fb != nullptr;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (same) {
        const std::size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        const std::size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        same = na == nb && std::memcmp(ba.data(), bb.data(), na) == 0;
        if (na == 0) break;
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

// fdatasync flushes the file's data so later reads find the page cache settled; a failed open just
// skips the sync.
void SyncToDisk(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    ::fdatasync(file);
    ::close(file);
}

} // namespace

// The interleaving flag goes right after the program name, so flags on the command line are still
// parsed. Initialize may remove the flags it recognises and lowers count to match.
int main(int argc, char** argv) {
    // Alternating the runs spreads the machine's own noise (writeback, other jobs) over both sides.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    const Workload& w = Work();
    // The reference must move exactly the same bytes, element for element.
    WriteWithRecordStream(w.readPath);
    WriteWithStdio(w.path);
    // Both readers must also fold the same file into the same sum before anything is timed.
    const bool same = SameBytes(w.readPath, w.path) &&
                      ReadWithRecordStream(w.readPath) == ReadWithStdio(w.readPath);
    if (!same) {
        std::fprintf(stderr, "RecordStream and stdio disagree on the bytes\n");
        // Both files are deleted on the failure path too, so a mismatch leaves nothing behind.
        std::remove(w.path.c_str());
        std::remove(w.readPath.c_str());
        return 1;
    }
    // Reads should meet a settled page cache, not a writeback still in progress.
    SyncToDisk(w.readPath);
    std::printf("%zu elements, %.1f MiB per pass, files in %s\n", w.plan.size(),
                static_cast<double>(w.bytes) / (1024.0 * 1024.0), w.path.c_str());

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::remove(w.path.c_str());
    std::remove(w.readPath.c_str());

    // Prints nothing for a pair that lacks a median, for example when a filter skipped one of its
    // benchmarks. A ratio above 1 means RecordStream moved more bytes per second.
    const auto show = [&](const char* what, const char* ours, const char* theirs) {
        const auto a = reporter.medians.find(ours);
        const auto b = reporter.medians.find(theirs);
        if (a == reporter.medians.end() || b == reporter.medians.end()) return;
        const double mib = 1024.0 * 1024.0;
        std::printf("%s: RecordStream %.0f MiB/s, stdio %.0f MiB/s, ratio %.2f\n", what,
                    a->second / mib, b->second / mib, a->second / b->second);
    };
    show("write", "BM_RecordStreamWrite", "BM_StdioWrite");
    show("read", "BM_RecordStreamRead", "BM_StdioRead");
    return 0;
}
