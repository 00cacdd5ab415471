// The entry list file: every entry's kind, preset, texts and status, kept from run to run.
#pragma once

#include "entries/EntryRecord.h"
#include "store/LoadOutcome.h"

struct EntryList;

// Loads the file's entries into the list (normally empty; the k-th record goes to position k)
// and renumbers it. 1 when the file was opened and its signature matched, else 0 with the list
// unchanged. A damaged file keeps every record read whole before the damage: a record cut
// short, or an unreadable count, ends the load; a text longer than its limit is cut and its
// surplus skipped, so later records stay intact; records past a stored count that is too low are
// loaded too (the file is damaged all the same); at most PtrListMaxCount entries are kept.
// outcome, when given, says whether the whole file was read (see LoadOutcome).
int LoadEntryList(EntryList* list, const char* path, LoadOutcome* outcome = nullptr);

// 1 when the whole file was written and has replaced the previous one, else 0. The file is
// written beside the old one and renamed over it, so a failed save leaves the old file whole.
int SaveEntryList(const EntryList* list, const char* path);
