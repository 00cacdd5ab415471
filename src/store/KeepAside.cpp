#include "store/KeepAside.h"

#include <cerrno>
#include <string>
#include <unistd.h>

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
        // A second link never replaces an existing file, and costs no copy of the data.
        if (::link(path, name.c_str()) == 0) {
            if (kept != nullptr && size > 0) StrCopyN(kept, name.c_str(), size);
            return 1;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}
