/*
 * Remembers, per extractor copy, whether it knows JavaScript runtimes, so the extractor is started
 * to ask only when the answer file has nothing for that copy. A copy is keyed by its path, size
 * and modification time from stat, so a replaced file at the same path misses. On a miss the
 * extractor is asked, and the file is rewritten with the new answer first and the answers for
 * other paths after it, up to AnswersKept. ReadAnswers stops at the first damaged line, so a bad
 * file only means asking again.
 */
#include "jobs/ExtractorAnswers.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "site/JsRuntime.h"
#include "store/AtomicFile.h"
#include "support/Paths.h"
#include "support/RecordStream.h"

namespace {

constexpr char AnswersFileName[] = "extractor-answers";
constexpr char Signature[] = "vidferry-extractor-answers 1";
// Copies remembered (beside the program, our own, PATH, and a few replaced ones).
constexpr std::size_t AnswersKept = 8;
// Lines this long or longer end reading; extractor paths are kept only when under half of it,
// which leaves room for the numbers.
constexpr std::size_t LineLimit = 4096;

// A copy of the extractor as it is on disk; size -1 when it cannot be seen.
struct CopyKey {
    std::string path;
    long long size = -1;
    long long seconds = 0;
    long long nanoseconds = 0;
};

struct Answer {
    CopyKey copy;
    bool knows = false;
};

// A missing path, or one that is not a regular file, keeps size -1, and that makes the answer not
// keepable.
CopyKey KeyOf(const std::string& path) {
    CopyKey key;
    key.path = path;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return key;
    key.size = static_cast<long long>(status.st_size);
    key.seconds = static_cast<long long>(status.st_mtim.tv_sec);
    key.nanoseconds = static_cast<long long>(status.st_mtim.tv_nsec);
    return key;
}

bool SameCopy(const CopyKey& a, const CopyKey& b) {
    return a.path == b.path && a.size == b.size && a.seconds == b.seconds &&
           a.nanoseconds == b.nanoseconds;
}

// "<size> <seconds> <nanoseconds> <0|1> <path>" lines after the signature; a damaged line ends
// what is read.
std::vector<Answer> ReadAnswers(const std::string& path) {
    std::vector<Answer> answers;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != Signature) return answers;
    while (answers.size() < AnswersKept && std::getline(in, line) && line.size() < LineLimit) {
        Answer answer;
        int knows = -1;
        int pathAt = 0;
        // %n stores the offset just after the space that follows the flag, where the path begins,
        // and it is not counted in the 4; e.g. "512 10 20 1 /x" gives pathAt 12 and path "/x".
        if (std::sscanf(line.c_str(), "%lld %lld %lld %d %n", &answer.copy.size,
                        &answer.copy.seconds, &answer.copy.nanoseconds, &knows, &pathAt) != 4 ||
            (knows != 0 && knows != 1) || pathAt <= 0 ||
            static_cast<std::size_t>(pathAt) >= line.size())
            break;
        answer.copy.path = line.substr(static_cast<std::size_t>(pathAt));
        answer.knows = knows == 1;
        answers.push_back(std::move(answer));
    }
    return answers;
}

void WriteAnswers(const std::string& path, const std::vector<Answer>& answers) {
    const std::string folder = path.substr(0, path.rfind('/'));
    // When the folder cannot be made, nothing is written and the answer is simply not kept.
    if (!folder.empty() && MakeFolderPath(folder.c_str()) != 0) return;
    ReplaceFileAtomically(path.c_str(), [&answers](RecordStream* out) {
        std::string text = std::string(Signature) + "\n";
        for (const Answer& answer : answers) {
            char numbers[96];
            std::snprintf(numbers, sizeof numbers, "%lld %lld %lld %d ", answer.copy.size,
                          answer.copy.seconds, answer.copy.nanoseconds, answer.knows ? 1 : 0);
            text += numbers + answer.copy.path + "\n";
        }
        RecordStream_Write(out, text.data(), static_cast<int>(text.size()));
    });
}

} // namespace

std::string ExtractorAnswersPath(const char* cacheFolder) {
    if (cacheFolder == nullptr || cacheFolder[0] == '\0') return {};
    std::string path = cacheFolder;
    if (path.back() != '/') path += '/';
    return path + AnswersFileName;
}

bool ExtractorKnowsJsRuntimesKept(const std::string& extractor, const std::string& answersPath) {
    const CopyKey copy = KeyOf(extractor);
    // A path that holds a line break could not be read back; a copy not seen is not kept.
    const bool keepable = !answersPath.empty() && copy.size >= 0 &&
                          extractor.find('\n') == std::string::npos &&
                          extractor.size() < LineLimit / 2;
    // When the answer is not keepable, nothing is read or written and the extractor is asked on
    // every call.
    std::vector<Answer> answers = keepable ? ReadAnswers(answersPath) : std::vector<Answer>{};
    for (const Answer& answer : answers)
        if (SameCopy(answer.copy, copy)) return answer.knows;
    const bool knows = ExtractorKnowsJsRuntimes(extractor);
    if (!keepable) return knows;
    // The newest first; an older answer for the same path is of a copy that is gone.
    std::vector<Answer> kept{{copy, knows}};
    // Skipping the same path also drops the stale answer that just missed; with eight kept, a new
    // path's answer pushes the oldest one out.
    for (Answer& answer : answers)
        if (answer.copy.path != copy.path && kept.size() < AnswersKept)
            kept.push_back(std::move(answer));
    WriteAnswers(answersPath, kept);
    return knows;
}

std::string KeptJsRuntimeFor(const std::string& extractor, const std::string& ownFolder,
                             const std::string& answersPath) {
    if (extractor.empty() || !ExtractorKnowsJsRuntimesKept(extractor, answersPath)) return {};
    return FindJsRuntime(ownFolder);
}
