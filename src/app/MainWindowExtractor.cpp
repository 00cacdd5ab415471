// The window's side of the extractor's own copy: the weekly silent update and Help > Update the
// Extractor.
#include "app/ExtractorUpdateDialog.h"
#include "app/MainWindow.h"
#include "app/ShellHooks.h"
#include "jobs/ExtractorAnswers.h"
#include "jobs/ExtractorUpdateJob.h"
#include "jobs/ExtractorVersionJob.h"
#include "jobs/ProgramTools.h"
#include "store/DataFolder.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"

std::string TFMain::OwnExtractor() const {
    return OwnExtractorPath(dataFolder_);
}

ExtractorUpdateRequest TFMain::ExtractorUpdateRequestHere() const {
    ExtractorUpdateRequest request;
    request.copyPath = OwnExtractor();
    request.releasesUrl = ExtractorReleasesFolder();
    request.keyring = ExtractorKeyring(programFolder_);
    return request;
}

void TFMain::StartWeeklyExtractorUpdate() {
    if (state_.settings.updateExtractorWeekly == 0) return;
    if (!ExtractorUpdateDue(OwnExtractor(), ExtractorUpdateIntervalDays)) return;
    // Silent: a failure only leaves its line for the About box and Options.
    extractorUpdate_->start(ExtractorUpdateRequestHere(),
                            [this](const ExtractorUpdateOutcome& outcome) {
                                if (outcome.result == ExtractorUpdateResult::Installed)
                                    ExtractorChanged();
                            });
}

void TFMain::UpdateExtractor1Click() {
    const std::optional<ExtractorUpdateOutcome> outcome =
        UpdateExtractorWithProgress(this, *extractorUpdate_, ExtractorUpdateRequestHere());
    if (!outcome) return;
    if (outcome->result == ExtractorUpdateResult::Installed) ExtractorChanged();
    const bool done = outcome->result == ExtractorUpdateResult::Installed ||
                      outcome->result == ExtractorUpdateResult::AlreadyCurrent;
    AppMessageBox(MbOk | (done ? MbIconInformation : MbIconWarning), AppTitle, "%s",
                  outcome->line.c_str());
}

void TFMain::StartExtractorQuestions() {
    const std::string own = OwnExtractor();
    char cacheFolder[ProgramPathBufferSize];
    JoinFolder(cacheFolder, dataFolder_, CacheFolderName);
    extractorVersion_->start(state_.extractorPath, own.substr(0, own.rfind('/')),
                             &state_.jsRuntime, ExtractorAnswersPath(cacheFolder));
}

void TFMain::ExtractorChanged() {
    ChooseExtractorTool(state_, programFolder_, dataFolder_);
    // Until the new copy has answered, no runtime is passed: an older copy would refuse it.
    state_.jsRuntime.clear();
    extractorVersion_->stop();
    StartExtractorQuestions();
}
