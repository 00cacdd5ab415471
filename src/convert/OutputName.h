// Choosing the output file's path: a name that neither exists nor is held by a live entry.
#pragma once

#include <string>

struct EntryList;

// A chosen path holds at most this many characters (the folder, its separator, the file name).
inline constexpr int OutputPathMaxLength = 256;
inline constexpr int OutputPathBufferSize = 260;
// The counter goes stem(1), stem(2) ... up to this; past it the search gives up.
inline constexpr int MaxOutputCounter = 9999;

// The encoder writes under a working name beside the output: "." + name + WorkingNameMark, hidden
// and in the same folder, so that the rename to the final name is atomic and a torn file never
// bears a result's name.
inline constexpr char WorkingNameMark[] = ".vidferry-part";
inline constexpr int WorkingNameExtra = 1 + static_cast<int>(sizeof WorkingNameMark) - 1;

enum OutputNameResult : int { OutputNameNotFound = 0, OutputNameChosen = 1 };

// Fills out (OutputPathBufferSize bytes) with folder, separator, stem, an optional "(n)" and
// the preset's extension: a name that exists neither as a file nor as a working file (another
// conversion may be writing it). When folder, stem and extension do not fit the path's limit (or
// the working name the file name's limit), the stem is shortened (never the counter or the
// extension). Returns OutputNameNotFound, with out
// empty, when the folder leaves no room or every counter up to MaxOutputCounter is taken.
// Call it with ListLock held: it reads every entry's output path.
int MakeUniqueOutputName(char* out, const char* folder, const char* stem, int presetId,
                         const EntryList* list);

// 1 when an entry below Cancelled holds path as its output path (ASCII letter case ignored).
int OutputPathInUse(const EntryList* list, const char* path);

// The working name of an output path: the same folder, "." + the file name + WorkingNameMark.
std::string WorkingOutputPath(const char* outputPath);
// The output path whose working name workingPath is; empty when it is no working name.
std::string OutputPathOfWorkingName(const std::string& workingPath);
// True when a file name (no folder) has the working names' shape.
bool IsWorkingName(const char* name);

// folder, a separator unless the folder ends in one, name, and extension (a dot added in front
// when it has none); each may be empty. Bounded like every path of the program (out at least
// OutputPathBufferSize bytes).
void JoinOutputPath(char* out, const char* folder, const char* name, const char* extension);
