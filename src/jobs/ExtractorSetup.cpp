/*
 * Builds an ExtractorSetup from a JobContext (the extractor path, the cookie browser's extractor
 * name and the JavaScript runtime); TakeExtractorSetup makes this copy through UiBridgeCall.
 */
#include "jobs/ExtractorSetup.h"

#include "jobs/JobContext.h"
#include "jobs/UiBridge.h"
#include "store/CookieBrowsers.h"

namespace {

struct CopyRequest {
    const JobContext* context;
    ExtractorSetup* setup;
    bool copied;
};

void CopySetup(CopyRequest* request) {
    *request->setup = ExtractorSetupOf(*request->context);
    request->copied = true;
}

} // namespace

ExtractorSetup ExtractorSetupOf(const JobContext& context) {
    ExtractorSetup setup;
    setup.path = context.extractorPath;
    const int browser = context.settings.cookiesBrowser;
    // Index 0, and indexes at or past CookieBrowserCount, leave cookiesBrowser as its default.
    if (browser > 0 && browser < CookieBrowserCount)
        setup.extras.cookiesBrowser = CookieBrowsers[browser].extractor;
    setup.extras.jsRuntime = context.jsRuntime;
    return setup;
}

ExtractorSetup TakeExtractorSetup(const JobContext& context) {
    ExtractorSetup setup;
    CopyRequest request{&context, &setup, false};
    UiBridgeCall(&CopySetup, &request);
    // When the bridge did not run CopySetup, the copy is made on this thread instead.
    if (!request.copied) CopySetup(&request);
    return setup;
}
