/*
 * Carries out the extractor commands of the terminal program. Each finds the data folder from the
 * program folder through DataFolderFor; PrintVersions then lists the program's and the extractor's
 * versions, while the update and rollback commands work on the program's own extractor copy in
 * that folder. Report prints the outcome's line on standard output and turns its result into an
 * exit status.
 */
#include "cli/ExtractorCommands.h"

#include <cstdio>
#include <string>

#include "cli/CliRun.h"
#include "jobs/ExtractorUpdate.h"
#include "jobs/JobContext.h"
#include "jobs/ProgramTools.h"
#include "site/Extractor.h"
#include "store/DataFolder.h"
#include "support/FixedTexts.h"

namespace {

std::string DataFolder(const char* programFolder) {
    char folder[ProgramPathBufferSize];
    DataFolderFor(programFolder, folder);
    return folder;
}

int Report(const ExtractorUpdateOutcome& outcome) {
    std::printf("%s\n", outcome.line.c_str());
    std::fflush(stdout);
    // Installed and AlreadyCurrent give CliAllOk; every other result gives CliSomeFailed.
    const bool done = outcome.result == ExtractorUpdateResult::Installed ||
                      outcome.result == ExtractorUpdateResult::AlreadyCurrent;
    return done ? CliAllOk : CliSomeFailed;
}

} // namespace

void PrintVersions(const char* programFolder) {
    std::printf("vidferry-cli %s\n", VersionText);
    JobContext context;
    // A JobContext made only to choose the tools the way a run would, so the extractor named is
    // the one jobs would start.
    ChooseProgramTools(context, programFolder, DataFolder(programFolder).c_str());
    const std::string extractor = context.extractorPath;
    if (extractor.empty()) {
        std::printf("extractor: none found (%s is not installed)\n", ExtractorPackage);
        return;
    }
    const std::string version = ExtractorVersion(extractor);
    // An empty version string means the extractor gave no answer to --version.
    std::printf("extractor: %s %s\n", extractor.c_str(),
                version.empty() ? "(does not answer --version)" : version.c_str());
}

int UpdateExtractorCommand(const char* programFolder) {
    ExtractorUpdateRequest request;
    request.copyPath = OwnExtractorPath(DataFolder(programFolder).c_str());
    request.releasesUrl = ExtractorReleasesFolder();
    request.keyring = ExtractorKeyring(programFolder);
    // Ctrl+C ends the process as it is: the copy in place changes only by a rename, and the next
    // update removes the working folder left behind.
    return Report(UpdateExtractor(request));
}

int RollBackExtractorCommand(const char* programFolder) {
    return Report(RollBackExtractor(OwnExtractorPath(DataFolder(programFolder).c_str())));
}
