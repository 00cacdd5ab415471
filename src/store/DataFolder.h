// Where the settings, the entry list and the default Download and Temp folders live.
#pragma once

// The data folder for a program folder, without a trailing separator, into out (at least
// ProgramPathBufferSize bytes): the program folder itself when it holds a file named
// "portable", otherwise the per-user application data folder, created when missing. Returns 1
// when the folder exists afterwards, 0 otherwise (out is then the folder that was meant).
int DataFolderFor(const char* programFolder, char* out);

// The path of name inside folder, cut to fit out (ProgramPathBufferSize bytes).
void JoinFolder(char* out, const char* folder, const char* name);
