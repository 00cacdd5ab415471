// vidferry-cli's commands about the extractor: --version names it, --update-extractor and
// --rollback-extractor change Vidferry's own copy. Each prints its result on standard output.
#pragma once

// The program's version, then the extractor the jobs would run: its path and the version it
// answers.
void PrintVersions(const char* programFolder);
// One line each; the exit status is 0 when a copy was installed, put back or is already current.
int UpdateExtractorCommand(const char* programFolder);
int RollBackExtractorCommand(const char* programFolder);
