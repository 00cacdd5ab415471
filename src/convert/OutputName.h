// Choosing the output file's path: a name that neither exists nor is held by a live entry.
#pragma once

struct EntryList;

// A chosen path holds at most this many characters (the folder, its separator, the file name).
inline constexpr int OutputPathMaxLength = 256;
inline constexpr int OutputPathBufferSize = 260;
// The counter goes stem(1), stem(2) ... up to this; past it the search gives up.
inline constexpr int MaxOutputCounter = 9999;

enum OutputNameResult : int { OutputNameNotFound = 0, OutputNameChosen = 1 };

// Fills out (OutputPathBufferSize bytes) with folder, separator, stem, an optional "(n)" and
// the preset's extension. When folder, stem and extension do not fit the path's limit, the stem
// is shortened (never the counter or the extension). Returns OutputNameNotFound, with out
// empty, when the folder leaves no room or every counter up to MaxOutputCounter is taken.
// Call it with ListLock held: it reads every entry's output path.
int MakeUniqueOutputName(char* out, const char* folder, const char* stem, int presetId,
                         const EntryList* list);

// 1 when an entry below Cancelled holds path as its output path (ASCII letter case ignored).
int OutputPathInUse(const EntryList* list, const char* path);

// folder, a separator unless the folder ends in one, name, and extension (a dot added in front
// when it has none); each may be empty. Bounded like every path of the program (out at least
// OutputPathBufferSize bytes).
void JoinOutputPath(char* out, const char* folder, const char* name, const char* extension);
