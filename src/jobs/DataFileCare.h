// What the start-up does for the data files beyond loading them: it clears what a killed run
// left behind and keeps a file that did not load whole.
#pragma once

#include <string>

#include "store/LoadOutcome.h"

// Deletes the unfinished saves left beside the two data files (and the list's companion) and the temporary downloads left
// in each given temporary folder (nullptr or empty: none) by runs that were killed. A file that a
// live process still uses is left alone. Returns the number of files deleted.
int RemoveLeftoversOfKilledRuns(const char* settingsPath, const char* entryListPath,
                                const char* tempFolder, const char* otherTempFolder);

// For a file that did not load whole: keeps it under a second name (see KeepDamagedFileAside)
// and stores that name in keptAs ("(not kept)" when it could not be kept). Returns true when the
// file was damaged, so that the caller tells the user and has a whole file written soon.
bool KeepDamagedFile(LoadOutcome outcome, const char* path, std::string* keptAs);
