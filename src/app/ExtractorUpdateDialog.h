// Help > Update the Extractor: the update on its thread, a progress dialog meanwhile, and its
// one line afterwards.
#pragma once

#include <optional>

#include "jobs/ExtractorUpdate.h"

class ExtractorUpdateJob;
class QWidget;

// Runs request on job (stopping a silent update that job still runs) and shows its progress in
// a modal dialog whose Cancel stops it. The outcome, or nothing when the user cancelled.
std::optional<ExtractorUpdateOutcome> UpdateExtractorWithProgress(QWidget* owner,
                                                                  ExtractorUpdateJob& job,
                                                                  ExtractorUpdateRequest request);

// The progress dialog's text for a step of the update.
const char* ExtractorUpdateStepText(ExtractorUpdateStep step);
