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
int MakeFolderPath(const char* path);
