// What /proc says about a process, for tests that check that a child was ended.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

// True when pid names no running process: gone, or a zombie that nothing reaps yet.
inline bool ProcessGone(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}
