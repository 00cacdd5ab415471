// The destination and temporary folders as the user chooses them: a folder that cannot take
// the program's files is refused with a message, in Settings and at start-up.
#pragma once

#include "store/Settings.h"

enum class FolderRole { Destination, Temp };

// True when folder can be written; otherwise tells the user why it cannot be used and returns
// false, so that the caller keeps the folder it had.
bool AcceptChosenFolder(const char* folder, FolderRole role);

// Tells the user, one message per folder, which folders the start-up repair replaced and what
// settings uses in their place.
void TellRefusedFolders(const RefusedFolders& refused, const AppSettings& settings);
