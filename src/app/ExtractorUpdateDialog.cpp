/*
 * Runs an extractor update on its job and keeps a window-modal progress dialog current until the
 * job reports an outcome or the user cancels. A local event loop waits for either one: the job's
 * completion callback stores the outcome and quits the loop, and Cancel stops the job and quits it
 * with no outcome. A timer polls the job's step and byte counts every ProgressPollMs. It switches
 * the bar between a busy indicator and a scale of ProgressSteps while the download runs.
 */
#include "app/ExtractorUpdateDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include "jobs/ExtractorUpdateJob.h"

namespace {

constexpr int ProgressPollMs = 100;
constexpr int ProgressSteps = 1000;

} // namespace

// Sums and Signature share one text; any value not listed gets an empty string.
const char* ExtractorUpdateStepText(ExtractorUpdateStep step) {
    switch (step) {
    case ExtractorUpdateStep::Sums:
    case ExtractorUpdateStep::Signature:
        return QT_TRANSLATE_NOOP("ExtractorUpdate", "Reading the release and its signature...");
    case ExtractorUpdateStep::Copy:
        return QT_TRANSLATE_NOOP("ExtractorUpdate", "Downloading the new extractor...");
    case ExtractorUpdateStep::Trial:
        return QT_TRANSLATE_NOOP("ExtractorUpdate", "Trying the new extractor...");
    case ExtractorUpdateStep::Install:
        return QT_TRANSLATE_NOOP("ExtractorUpdate", "Installing the new extractor...");
    }
    return "";
}

std::optional<ExtractorUpdateOutcome> UpdateExtractorWithProgress(QWidget* owner,
                                                                  ExtractorUpdateJob& job,
                                                                  ExtractorUpdateRequest request) {
    // Whatever the job still runs is stopped before it takes the new request.
    job.stop();
    QProgressDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("FExtractorUpdate"));
    dialog.setWindowTitle(QCoreApplication::translate("ExtractorUpdate", "Update the Extractor"));
    dialog.setLabelText(QCoreApplication::translate(
        "ExtractorUpdate", ExtractorUpdateStepText(ExtractorUpdateStep::Sums)));
    dialog.setAccessibleName(
        QCoreApplication::translate("ExtractorUpdate", "Extractor update progress"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // A 0 to 0 range shows a busy indicator until a byte total is known.
    dialog.setRange(0, 0);

    std::optional<ExtractorUpdateOutcome> result;
    QEventLoop loop;
    // The callback captures result and loop by reference, so it must run while exec below is
    // waiting; it ends that wait.
    const bool started = job.start(std::move(request), [&](const ExtractorUpdateOutcome& outcome) {
        result = outcome;
        loop.quit();
    });
    // Returned before the loop is entered, so the dialog is never shown.
    if (!started)
        return ExtractorUpdateOutcome{
            ExtractorUpdateResult::Refused, "Not updated: no thread could be started.", {}};
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        dialog.setLabelText(
            QCoreApplication::translate("ExtractorUpdate", ExtractorUpdateStepText(job.step())));
        const std::int64_t total = job.totalBytes();
        if (job.step() == ExtractorUpdateStep::Copy && total > 0) {
            dialog.setRange(0, ProgressSteps);
            // The value is scaled to ProgressSteps so it stays in int range: 30 MB done of 120 MB
            // gives 30 * 1000 / 120 = 250.
            dialog.setValue(static_cast<int>(job.bytesDone() * ProgressSteps / total));
        } else {
            dialog.setRange(0, 0);
        }
    });
    // Cancel leaves result empty, which the caller reads as cancelled.
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
        job.stop();
        loop.quit();
    });
    poll.start(ProgressPollMs);
    dialog.show();
    loop.exec();
    // The timer stops before the dialog hides, so no poll changes it afterwards.
    poll.stop();
    dialog.hide();
    return result;
}
