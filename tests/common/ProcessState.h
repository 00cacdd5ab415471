// What /proc says about a process, for tests that check that a child was ended.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// True when pid names no running process: gone, or a zombie that nothing reaps yet.
inline bool ProcessGone(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

// The processes whose parent is pid, from /proc; with name, only those of that name (as
// /proc/<pid>/stat gives it).
inline std::vector<int> ChildrenOf(long long pid, const std::string& name = {}) {
    std::vector<int> children;
    for (const auto& item : std::filesystem::directory_iterator("/proc")) {
        const std::string number = item.path().filename().string();
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(item.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        const std::size_t open = text.find('(');
        const std::size_t close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > text.size())
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        long long parent = 0;
        fields >> state >> parent;
        if (parent == pid && (name.empty() || text.substr(open + 1, close - open - 1) == name))
            children.push_back(std::stoi(number));
    }
    return children;
}
