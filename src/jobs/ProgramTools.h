// The encoder and the extractor that the jobs start, found the same way by every program.
#pragma once

struct JobContext;

// Fills the context's encoder and extractor paths: the copy in programFolder when there is one,
// else (the extractor) Vidferry's own copy in dataFolder, else the one on the PATH (no
// extractor: an empty path).
void ChooseProgramTools(JobContext& context, const char* programFolder, const char* dataFolder);

// The extractor's part of it alone. Unlike the encoder's path, which the jobs read directly, the
// extractor's may be chosen anew while jobs run: each run takes it on the UI thread as it starts.
void ChooseExtractorTool(JobContext& context, const char* programFolder, const char* dataFolder);
