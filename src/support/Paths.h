// Splitting and joining paths, the program folder, and creating folder chains.
// Paths use '/'; there are no drive letters, so every drive output is empty.
#pragma once

inline constexpr char PathSeparator = '/';

int SplitPath(const char* path, char* drive, char* folder, char* name);
int SplitFileName(const char* name, char* base, char* extension);
int SplitPathFull(const char* path, char* drive, char* folder, char* base, char* extension);
int PathFolder(const char* path, char* driveAndFolder, char* name);
int FolderOfPath(char* out, const char* path);
void ReplaceFileName(char* out, const char* path, const char* name);
// out must hold ProgramPathBufferSize bytes or more.
void ProgramPath(char* out, const char* name);
int ProgramFolder(char* out);
// Creates every missing folder of path, level by level: 0 when each level is a folder now. Non-zero,
// with nothing made deeper, when a level cannot be created or is a file; non-zero with nothing
// made at all when the path (less trailing separators) is longer than 253 characters.
int MakeFolderPath(const char* path);
