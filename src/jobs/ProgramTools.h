// The encoder and the extractor that the jobs start, found the same way by every program.
#pragma once

struct JobContext;

// Fills the context's encoder and extractor paths: the copy in programFolder when there is one,
// else (the extractor) Vidferry's own copy in dataFolder, else the one on the PATH (no
// extractor: an empty path).
void ChooseProgramTools(JobContext& context, const char* programFolder, const char* dataFolder);
