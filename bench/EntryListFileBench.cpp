// Saving and loading a full entry list (30,000 entries with realistic texts) against copying the
// same number of bytes file to file, both made durable the same way (fsync, rename), in one run.
// Prints the median times and the ratio, and the resident memory that the loaded list takes.
// Then the auto-save: the time it holds the UI thread for one save of the full list (its copy
// of the list) against the time a save on the UI thread would hold it, and the longest hold of
// the UI thread while the writer thread saves the list again and again.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>

#include <atomic>
#include <thread>

#include "AbbaRounds.h"
#include "ResidentMemory.h"
#include "entries/EntryList.h"
#include "entries/EntryListSnapshot.h"
#include "jobs/AutoSave.h"
#include "store/EntryListFile.h"
#include "support/FixedTexts.h"

namespace {

constexpr int Runs = 9;

std::string VideoId(int i) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string id;
    std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761u + 12345u;
    for (int k = 0; k < 11; ++k) {
        id += alphabet[x % 64];
        x = x * 1103515245u + 12345u;
    }
    return id;
}

struct Texts {
    std::string source, title, outputPath;
};

// A watch address, a title of 30 to 90 characters and the output file in a download folder.
Texts TextsOf(int i) {
    static const char* words[] = {"Live",  "at",     "the",    "Royal",       "Albert",   "Hall",
                                  "Part",  "Guitar", "Lesson", "How",         "to",       "Cook",
                                  "Pasta", "Funny",  "Cats",   "Compilation", "Official", "Video"};
    Texts t;
    t.source = "http://www.youtube.com/watch?v=" + VideoId(i);
    const std::size_t length = 30 + static_cast<std::size_t>(i * 7919 % 61);
    for (int w = i; t.title.size() < length; w = w * 31 + 7)
        t.title += std::string(words[static_cast<unsigned>(w) % 18]) + " ";
    t.title.resize(length);
    t.outputPath = "/home/user/.local/share/Vidferry/Download/" + t.title + ".avi";
    return t;
}

void Append(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out += static_cast<char>(value >> (8 * k));
}

// The file as the program writes it, built without the program's allocator-heavy records so that
// the memory measured afterwards is the loaded list's alone.
std::string FileBytes(int count) {
    std::string out = EntryListSignature;
    Append(out, 0, 4);
    Append(out, static_cast<std::uint32_t>(count), 2);
    for (int i = 0; i < count; ++i) {
        const Texts t = TextsOf(i);
        out.append(12, '\0');
        Append(out, i % 2, 2);
        Append(out, static_cast<std::uint32_t>(1 + i % 24), 2);
        for (const std::string* text : {&t.source, &t.title, &t.outputPath}) {
            Append(out, static_cast<std::uint32_t>(text->size()), 4);
            out += *text;
        }
        Append(out, static_cast<std::uint32_t>(5 + i % 4), 2);
        Append(out, 0, 2);
    }
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        std::abort();
    std::fclose(file);
}

// The reference: read the file and write its bytes to a new file beside the target, fsync,
// rename; the same durability as a save.
void CopyDurably(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const std::string temporary = to + ".copy";
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0) std::abort();
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) std::abort();
        if (n == 0) break;
        if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n) std::abort();
    }
    if (::fsync(out) != 0) std::abort();
    ::close(out);
    ::close(in);
    if (::rename(temporary.c_str(), to.c_str()) != 0) std::abort();
}

template <typename Work> double MedianMs(Work work) {
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) times.push_back(TimedMs(work));
    return Median(times);
}

} // namespace

int main() {
    const char* folder = std::getenv("VIDFERRY_BENCH_DIR");
    std::string root = std::string(folder != nullptr ? folder : "/tmp") + "/vidferry-bench-XXXXXX";
    if (::mkdtemp(root.data()) == nullptr) return 1;
    const std::string seed = root + "/seed.dat";
    const std::string saved = root + "/entries.dat";
    const std::string copied = root + "/copy.dat";

    std::size_t fileSize = 0;
    {
        const std::string bytes = FileBytes(MaxEntries);
        fileSize = bytes.size();
        WriteFile(seed, bytes);
    }

    const long before = ResidentKiB();
    OwnedEntryList list(CreateEntryList());
    if (LoadEntryList(list.get(), seed.c_str()) != 1 || EntryCount(list.get()) != MaxEntries)
        return 1;
    const long after = ResidentKiB();

    // The reference copies the saved file: it must be there before the first round.
    if (SaveEntryList(list.get(), saved.c_str()) != 1) return 1;
    const PairedRounds saveLoad = AbbaRounds(
        Runs, [&] { return TimedMs([&] { CopyDurably(saved, copied); }); },
        [&] {
            return TimedMs([&] {
                if (SaveEntryList(list.get(), saved.c_str()) != 1) std::abort();
                OwnedEntryList loaded(CreateEntryList());
                if (LoadEntryList(loaded.get(), saved.c_str()) != 1 ||
                    EntryCount(loaded.get()) != MaxEntries)
                    std::abort();
            });
        });
    const double saveMs = MedianMs([&] {
        if (SaveEntryList(list.get(), saved.c_str()) != 1) std::abort();
    });
    const double loadMs = MedianMs([&] {
        OwnedEntryList loaded(CreateEntryList());
        LoadEntryList(loaded.get(), saved.c_str());
    });

    std::printf("entries: %d, file: %zu bytes, folder: %s\n", MaxEntries, fileSize, root.c_str());
    std::printf("save + load: %.2f ms median, %.2f ms min (save %.2f ms, load %.2f ms), of %zu\n",
                Median(saveLoad.subject), Minimum(saveLoad.subject), saveMs, loadMs,
                saveLoad.subject.size());
    std::printf("durable file-to-file copy of the same bytes: %.2f ms median, %.2f ms min\n",
                Median(saveLoad.reference), Minimum(saveLoad.reference));
    PrintRatioLine("(save + load) / copy", saveLoad, 2.0);
    std::printf("resident memory of the loaded list: %ld KiB (%.0f bytes per entry)\n",
                after - before, (after - before) * 1024.0 / MaxEntries);

    // The auto-save's share of the UI thread: one look that finds the list changed copies it.
    int argc = 1;
    char name[] = "EntryListFileBench";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    AppSettings settings{};
    SetDefaultSettings(&settings);
    const std::string settingsPath = root + "/options.dat";
    const std::string autoSaved = root + "/auto.dat";
    double lookMs = 0;
    double longestLookMs = 0;
    {
        // A look that finds the list changed and no copy waiting: it copies. As in the window,
        // a look comes an interval after the one before, so the writer has had time to save and
        // to hand its snapshot back.
        AutoSave save(&settings, settingsPath.c_str(), list.get(), autoSaved.c_str());
        const auto interval = std::chrono::milliseconds(AutoSaveIntervalMs);
        std::vector<double> times;
        for (int run = 0; run < Runs; ++run) {
            std::this_thread::sleep_for(interval);
            ++list->changes;
            const auto start = std::chrono::steady_clock::now();
            save.look();
            times.push_back(std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - start)
                                .count());
        }
        std::sort(times.begin(), times.end());
        lookMs = times[times.size() / 2];
        // Looks ten times as often while the list keeps changing, so that some find the
        // writer busy: the UI thread never waits for a write.
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(interval / 10);
            ++list->changes;
            const auto start = std::chrono::steady_clock::now();
            save.look();
            longestLookMs = std::max(
                longestLookMs, std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
        }
    }
    // The snapshot alone, into fresh memory each time: what a look would cost without a spare.
    const double copyListMs = MedianMs([&] {
        EntryListSnapshot snapshot;
        TakeEntryListSnapshot(list.get(), &snapshot);
    });
    std::printf(
        "auto-save, UI thread per save of the full list: %.2f ms (into fresh memory %.2f ms), "
        "longest of 20 looks %d ms apart %.2f ms\n",
        lookMs, copyListMs, AutoSaveIntervalMs / 10, longestLookMs);
    std::printf("a save on the UI thread would hold it %.2f ms: ratio hold / save %.3f\n", saveMs,
                lookMs / saveMs);

    for (const std::string& path : {seed, saved, copied, settingsPath, autoSaved})
        ::unlink(path.c_str());
    ::rmdir(root.c_str());
    return 0;
}
