// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

class Sandbox {
public:
    // mkdtemp replaces the six trailing X in place and creates the folder for the owner alone; on
    // failure the constructor throws, so a Sandbox never exists without its folder.
    Sandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vidferry-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~Sandbox() {
        // Removal errors are dropped so the destructor never throws.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string path(const std::string& name) const { return (root_ / name).string(); }

    // Creates or truncates the file; its parent folder must already exist.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string full = path(name);
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    // A missing or unreadable file gives an empty string.
    static std::string read(const std::string& fullPath) {
        std::ifstream in(fullPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path root_;
};
