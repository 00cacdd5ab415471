// The texts an entry owns (source, title, output path, reason): copies on the heap, except the
// empty text, which every entry shares. Most entries carry no reason and no detail, and a list of
// thousands would otherwise spend an allocation on each of them.
#pragma once

// A copy of text for an entry to own; null and "" give the shared empty text.
char* EntryTextCopy(const char* text);

// Takes over text, allocated with malloc, for an entry to own; an empty one is freed and the
// shared empty text given instead.
char* EntryTextAdopt(char* text);

// Releases a text that EntryTextCopy or EntryTextAdopt gave.
void FreeEntryText(char* text);
