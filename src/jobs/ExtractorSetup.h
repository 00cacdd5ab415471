// What one run of the extractor works with, copied as the run starts: the copy to run and what
// the settings and the machine add to its arguments.
#pragma once

#include <string>

#include "site/Extractor.h"

struct JobContext;

struct ExtractorSetup {
    // Empty when there is no extractor.
    std::string path;
    ExtractorExtras extras;
};

// On the UI thread: the setup from the context.
ExtractorSetup ExtractorSetupOf(const JobContext& context);
// On the worker: the same. The UI thread may change the settings and choose another copy after
// an update at any moment, so the copy is made there through the bridge (directly once the
// bridge is gone).
ExtractorSetup TakeExtractorSetup(const JobContext& context);
