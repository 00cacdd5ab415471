#include "entries/EntryText.h"

#include <cstdlib>

#include "support/Memory.h"

namespace {

// Never written through: every change of a text replaces it.
char SharedEmptyText[1] = {'\0'};

} // namespace

char* EntryTextCopy(const char* text) {
    if (text == nullptr || text[0] == '\0') return SharedEmptyText;
    return CheckedStrDup(text);
}

char* EntryTextAdopt(char* text) {
    if (text != nullptr && text[0] != '\0') return text;
    if (text != SharedEmptyText) std::free(text);
    return SharedEmptyText;
}

void FreeEntryText(char* text) {
    if (text != SharedEmptyText) std::free(text);
}
