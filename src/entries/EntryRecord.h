// One entry's record in the entry-list file: its kind, preset, three texts and status.
#pragma once

struct RecordStream;
struct VideoEntry;

inline constexpr int EntryRecordReservedSize = 12;

// Read-back limits of the three texts, terminator included.
inline constexpr int EntrySourceMaximum = 2002;
inline constexpr int EntryTitleMaximum = 258;
inline constexpr int EntryOutputPathMaximum = 1002;

// One entry's record; the list's save and load callbacks. LoadEntryRecord always returns a new
// entry, filled as far as the stream went.
int SaveEntryRecord(RecordStream* stream, const VideoEntry* entry);
VideoEntry* LoadEntryRecord(RecordStream* stream);
