#include "convert/TitleName.h"

#include "support/Utf8Text.h"

namespace {

// Look-alikes keep the title reading as it did.
constexpr char BigSolidus[] = "\xE2\xA7\xB8";   // U+29F8, for "/"
constexpr char OneDotLeader[] = "\xE2\x80\xA4"; // U+2024, for a leading "."

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool IsBlank(char c) {
    return c == ' ';
}

void TrimBlanks(std::string* text) {
    std::size_t end = text->size();
    while (end > 0 && IsBlank((*text)[end - 1])) --end;
    std::size_t begin = 0;
    while (begin < end && IsBlank((*text)[begin])) ++begin;
    *text = text->substr(begin, end - begin);
}

} // namespace

std::string TodayTitleToFileName(const std::string& title) {
    std::string name;
    name.reserve(title.size());
    for (const char c : title) {
        if (c == '/')
            name += BigSolidus;
        else if (IsControl(static_cast<unsigned char>(c)))
            name += ' ';
        else
            name += c;
    }
    TrimBlanks(&name);
    if (!name.empty() && name[0] == '.') name.replace(0, 1, OneDotLeader);
    name.resize(Utf8CutLength(name.data(), name.size(), TitleNameMaxBytes));
    // A cut may leave a blank at the end.
    TrimBlanks(&name);
    return name;
}
