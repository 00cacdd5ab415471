// Whether a copy of the extractor takes a JavaScript runtime, remembered per copy in the data
// folder's cache/: asking it (its --help) starts the extractor, about a second a run otherwise.
#pragma once

#include <string>

// The file in cacheFolder that holds the answers; empty when there is no cache folder.
std::string ExtractorAnswersPath(const char* cacheFolder);

// ExtractorKnowsJsRuntimes(extractor), asked only when answersPath (empty: nothing kept) holds no
// answer for that copy as it is now (its path, size and modification time); a new answer is kept
// there, the folder made when missing. A copy replaced by an update differs in size or time and
// is asked again.
bool ExtractorKnowsJsRuntimesKept(const std::string& extractor, const std::string& answersPath);

// What to pass as --js-runtimes to this extractor: empty when it does not know the option (its
// --help answer taken from answersPath where kept) or no runtime was found (see FindJsRuntime).
// Starts programs: call it on a worker or where waiting is fine.
std::string KeptJsRuntimeFor(const std::string& extractor, const std::string& ownFolder,
                             const std::string& answersPath);
