#include "store/KeepAside.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "support/Strings.h"

namespace {
constexpr int MaxKeptCopies = 99;
}

int KeepDamagedFileAside(const char* path, char* kept, int size) {
    if (kept != nullptr && size > 0) kept[0] = '\0';
    if (path == nullptr || *path == '\0') return 0;
    for (int copy = 1; copy <= MaxKeptCopies; ++copy) {
        std::string name = std::string(path) + ".damaged";
        if (copy > 1) name += "-" + std::to_string(copy);
        // A copy of its own, which nothing done to the damaged file afterwards can change; an
        // existing file of that name is never overwritten.
        std::error_code error;
        if (std::filesystem::copy_file(path, name, std::filesystem::copy_options::none, error)) {
            if (kept != nullptr && size > 0) StrCopyN(kept, name.c_str(), size);
            return 1;
        }
        if (error != std::errc::file_exists) return 0;
    }
    return 0;
}
