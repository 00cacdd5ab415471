// What conversions ended by a kill or a crash left in the destination folders, settled at the
// next start: no torn file stays, and a whole output whose OK never reached the list file is OK.
#pragma once

#include <string>
#include <vector>

struct EntryList;

struct SettledConversions {
    int workingFilesRemoved = 0;
    int entriesMadeOk = 0;
};

// Before any run starts. For every entry loaded as Converting: its working file is removed;
// when there is none but its output is there, non-empty and playable (the encoder's probe finds
// its duration), the rename had happened and the entry becomes OK. Then every working file in
// folders and in the folders of the entries' outputs that no live process marks in use (another
// Vidferry's conversion) is removed; nothing else is touched.
SettledConversions SettleInterruptedConversions(EntryList* list, const char* encoderPath,
                                                const std::vector<std::string>& folders);
