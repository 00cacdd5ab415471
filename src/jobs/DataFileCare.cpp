/*
 * Sums the unfinished saves removed beside the settings, the list and its extras companion with
 * the temporary leftovers removed from each folder, and keeps a damaged file aside under the name
 * KeepDamagedFileAside gives.
 */
#include "jobs/DataFileCare.h"

#include <cstring>

#include "jobs/TempFile.h"
#include "store/AtomicFile.h"
#include "store/EntryExtrasFile.h"
#include "store/KeepAside.h"
#include "support/Strings.h"

int RemoveLeftoversOfKilledRuns(const char* settingsPath, const char* entryListPath,
                                const char* tempFolder, const char* otherTempFolder) {
    int removed = RemoveSaveLeftovers(settingsPath) + RemoveSaveLeftovers(entryListPath) +
                  RemoveSaveLeftovers(EntryExtrasPath(entryListPath).c_str());
    if (tempFolder != nullptr && tempFolder[0] != '\0')
        removed += RemoveTempFileLeftovers(tempFolder);
    // The second folder is skipped when it names the same path as the first, so one folder is not
    // scanned twice.
    if (otherTempFolder != nullptr && otherTempFolder[0] != '\0' &&
        (tempFolder == nullptr || std::strcmp(tempFolder, otherTempFolder) != 0))
        removed += RemoveTempFileLeftovers(otherTempFolder);
    return removed;
}

bool KeepDamagedFile(LoadOutcome outcome, const char* path, std::string* keptAs) {
    if (outcome != LoadOutcome::Damaged) return false;
    char kept[ProgramPathBufferSize + 16];
    // The result is true for any damaged file, kept or not; only keptAs tells which.
    if (KeepDamagedFileAside(path, kept, sizeof kept) == 0)
        StrCopyN(kept, "(not kept)", sizeof kept);
    *keptAs = kept;
    return true;
}
