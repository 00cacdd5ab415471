// Where the settings, the entry list, the default Temp folder and the default destination live.
#pragma once

// The data folder for a program folder, without a trailing separator, into out (at least
// ProgramPathBufferSize bytes): the program folder itself when it holds a file named
// "portable", otherwise the per-user application data folder, created when missing. Returns 1
// when the folder exists afterwards, 0 otherwise (out is then the folder that was meant).
int DataFolderFor(const char* programFolder, char* out);

// The path of name inside folder, cut to fit out (ProgramPathBufferSize bytes).
void JoinFolder(char* out, const char* folder, const char* name);

// The destination a new user's results go to, into out (at least PathBufferSize bytes), not
// created here: portable (a "portable" file in the program folder), dataFolder's "Download";
// otherwise the desktop's videos folder plus the program's name ("~/Videos/Vidferry"), where
// people look for them, or dataFolder's "Download" when the desktop names no videos folder.
void DefaultDestinationFor(const char* programFolder, const char* dataFolder, char* out);
