/*
 * Drives one terminal run through the same job machinery as the window, with CliRun as the
 * JobEvents receiver of its own JobContext. prepare loads the settings, applies --preset and
 * --output, checks the destination and chooses tools and extras; run then makes a private
 * temporary folder, creates the entry list, adds each argument and runs the Qt event loop until
 * every item has been reported. items_ holds one Item per argument plus one per video a list adds.
 * itemOfEntry_ maps each unreported entry to its index so job events can find it, and reported_
 * counts written lines so finishWhenDone can end the loop. Progress goes to standard error on a
 * QTimer, results to standard output as human or JSON lines, and exitStatus folds a signal, a
 * range refusal and failures into one number.
 */
#include "cli/CliRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "cli/ProgressLine.h"
#include "entries/EntryList.h"
#include "jobs/ConversionExtras.h"
#include "jobs/ConvertJob.h"
#include "jobs/DownloadJob.h"
#include "jobs/ExtractorAnswers.h"
#include "jobs/ExtractorUpdate.h"
#include "jobs/FailureReasons.h"
#include "jobs/ProgramTools.h"
#include "jobs/RunFolders.h"
#include "jobs/Shutdown.h"
#include "jobs/StreamSource.h"
#include "jobs/UiBridge.h"
#include "jobs/WorkItems.h"
#include "presets/Presets.h"
#include "store/DataFolder.h"
#include "store/Settings.h"
#include "support/FixedTexts.h"
#include "support/FolderCheck.h"
#include "support/TerminationSignals.h"

namespace {

// The terminal program's messages in the user's language (one catalogue context with --help).
QString CliText(const char* text) {
    // Uses the "Cli" context, the one Cli::tr uses while the options are read.
    return QCoreApplication::translate("Cli", text);
}

constexpr char ProgramName[] = "vidferry-cli";
constexpr char TempFolderPattern[] = "vidferry-cli-XXXXXX";
// The progress redraw period, four times a second.
constexpr int ProgressIntervalMs = 250;
constexpr int DefaultTerminalWidth = 80;

void WriteOut(const QByteArray& bytes) {
    // Flushed at once so each result line appears as its item ends, also when standard output is a
    // pipe.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void WriteError(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void Refuse(const std::string& why) {
    WriteError(std::string(ProgramName) + ": " + why + "\n");
}

// Asks for the width of the terminal behind standard error, where progress is drawn; falls back to
// 80 when the call fails or reports zero columns.
int TerminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return DefaultTerminalWidth;
}

// A fresh folder of this run's own inside parent (nothing else ever writes there), else in the
// system's temporary folder. Empty when neither can be made.
std::string MakeTempFolder(const char* parent) {
    // Tries the settings' temporary folder first, then the system's; an empty parent is skipped.
    for (const QString& folder : {QString::fromUtf8(parent), QDir::tempPath()}) {
        if (folder.isEmpty()) continue;
        std::string pattern =
            QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(TempFolderPattern)))
                .toStdString();
        // A pattern path that would not fit RunFolderMaxLength is not attempted, and the next
        // parent is tried.
        if (pattern.size() >= static_cast<std::size_t>(RunFolderMaxLength)) continue;
        // mkdtemp replaces the XXXXXX in place and creates the folder with a unique name and
        // owner-only permissions, so pattern becomes the folder's path.
        if (::mkdtemp(pattern.data()) != nullptr) return pattern;
    }
    return {};
}

// Asking the extractor whether it takes a JavaScript runtime costs a start of it: only for runs
// that will use it.
bool AnyItemNeedsExtractor(const QStringList& items) {
    for (const QString& argument : items) {
        // Uses the same argument-to-WorkItem conversion as addItem, so both agree on which
        // arguments are local files.
        const WorkItem item = ArgumentWorkItem(argument, QDir::currentPath());
        if (item.kind != WorkItem::LocalFile && NeedsExtractor(item.text.toUtf8().constData()))
            return true;
    }
    return false;
}

bool EntryReasonIs(const VideoEntry* entry, const char* reason) {
    // Room for EntryReasonMaximum characters plus the terminating null.
    char text[EntryReasonMaximum + 1];
    CopyEntryReason(entry, text, sizeof text);
    return std::strcmp(text, reason) == 0;
}

} // namespace

CliRun::CliRun(CliOptions options) : options_(std::move(options)) {
    // Job events from the context come to this object's overrides.
    context_.events = this;
    // Progress redraws one line in place only when standard error is a terminal; otherwise plain
    // lines are written.
    onTerminal_ = ::isatty(STDERR_FILENO) == 1;
    progressTimer_.setInterval(ProgressIntervalMs);
    QObject::connect(&progressTimer_, &QTimer::timeout, [this] { showProgress(); });
}

CliRun::~CliRun() {
    progressTimer_.stop();
    // Jobs, the entry list and the bridge exist only once run got past making its temporary
    // folder; they are ended in the same order interrupt uses, closing flag first.
    if (started_) {
        context_.appClosing.store(1, std::memory_order_release);
        EndAllJobs(context_);
        context_.entryList.reset();
        UiBridgeClose();
    }
    // Removed last, after the jobs have ended, so nothing is still writing into it.
    if (!tempFolder_.empty()) QDir(QFile::decodeName(tempFolder_.c_str())).removeRecursively();
}

void CliRun::chooseExtras() {
    ChooseExtras(context_, context_.settings);
    // Clears only the EmbeddedTags bit; covers and chapters keep whatever ChooseExtras chose.
    if (options_.noTags) context_.extrasWanted.fetch_and(static_cast<std::uint8_t>(~EmbeddedTags));
}

int CliRun::prepare(const char* programFolder) {
    char dataFolder[ProgramPathBufferSize];
    DataFolderFor(programFolder, dataFolder);
    AppSettings& settings = context_.settings;
    // Defaults first, so anything missing from or unreadable in the file keeps its default value.
    SetDefaultSettings(&settings);
    char settingsPath[ProgramPathBufferSize];
    JoinFolder(settingsPath, dataFolder, SettingsFileName);
    LoadOutcome load = LoadOutcome::NoFile;
    LoadSettings(&settings, settingsPath, &load);
    // A damaged file is only warned about; the run goes on with the values that could be read.
    if (load == LoadOutcome::Damaged)
        Refuse(CliText(QT_TRANSLATE_NOOP(
                           "Cli", "the settings file %1 is damaged; using what could be read"))
                   .arg(QString::fromUtf8(settingsPath))
                   .toStdString());
    char destinationDefault[ProgramPathBufferSize];
    DefaultDestinationFor(programFolder, dataFolder, destinationDefault);
    RepairSettingsFolders(&settings, dataFolder, destinationDefault);
    // Changes the in-memory settings only, mapping the table index to the preset's id.
    if (options_.presetIndex >= 0)
        settings.preset = static_cast<std::int16_t>(PresetTable[options_.presetIndex].id);

    if (!options_.outputFolder.isEmpty()) {
        // A relative path is resolved against the current folder and cleaned of "." and ".."
        // parts.
        const QString folder =
            QDir::cleanPath(QDir::current().absoluteFilePath(options_.outputFolder));
        const QByteArray path = QFile::encodeName(folder);
        // The path must fit destFolder's PathBufferSize bytes together with its terminator.
        if (path.size() >= PathBufferSize - 1) {
            Refuse(CliText(QT_TRANSLATE_NOOP("Cli", "the output folder's path is too long: %1"))
                       .arg(QString::fromLocal8Bit(path))
                       .toStdString());
            return CliUsage;
        }
        // Its result is not checked here; a folder that could not be made is caught by
        // CheckWritableFolder just below.
        QDir().mkpath(folder);
        StrCopyN(settings.destFolder, path.constData(), PathBufferSize);
    }
    // Checks the destination whether it came from the settings or from --output.
    const FolderProblem problem = CheckWritableFolder(settings.destFolder);
    if (problem != FolderProblem::None) {
        Refuse(CliText(QT_TRANSLATE_NOOP("Cli", "cannot write results to %1: %2"))
                   .arg(QString::fromUtf8(settings.destFolder),
                        QCoreApplication::translate("Messages", FolderProblemText(problem)))
                   .toStdString());
        return CliUsage;
    }
    ChooseProgramTools(context_, programFolder, dataFolder);
    // Asking for a JavaScript runtime starts the extractor, so it is done only when some address
    // will use it.
    if (AnyItemNeedsExtractor(options_.items)) {
        char cacheFolder[ProgramPathBufferSize];
        JoinFolder(cacheFolder, dataFolder, CacheFolderName);
        context_.jsRuntime = KeptJsRuntimeFor(context_.extractorPath,
                                              std::string(dataFolder) + "/" + OwnToolsFolderName,
                                              ExtractorAnswersPath(cacheFolder));
    }
    context_.queue.setLimits(settings.maxConversions, settings.maxTransfers);
    chooseExtras();
    return CliAllOk;
}

int CliRun::run() {
    // From here on a signal ends the work in order: transfers and encoders stopped, unfinished
    // results and temporary files deleted.
    const TerminationSignals terminationSignals([this](int signal) { interrupt(signal); });
    // The settings' temporary folder is only the parent; the run works in a fresh folder of its
    // own inside it.
    tempFolder_ = MakeTempFolder(context_.settings.tempFolder);
    if (tempFolder_.empty()) {
        Refuse(CliText(QT_TRANSLATE_NOOP("Cli", "cannot make a temporary folder in %1"))
                   .arg(QString::fromUtf8(context_.settings.tempFolder))
                   .toStdString());
        return CliUsage;
    }
    // From here the jobs see the private folder as their temporary folder, so removing it at the
    // end takes everything they left.
    StrCopyN(context_.settings.tempFolder, tempFolder_.c_str(), PathBufferSize);
    UiBridgeCreate();
    context_.entryList.reset(CreateEntryList());
    context_.listLock.create();
    // Tells the destructor that there are jobs, a list and a bridge to end.
    started_ = true;
    // Arguments refused on adding are reported at once and already raise reported_.
    for (const QString& argument : options_.items) addItem(argument);
    // Progress is skipped only for --json output with standard error not on a terminal.
    if (onTerminal_ || !options_.json) progressTimer_.start();
    // When every item was refused on adding, no entryEnded will come to leave the loop, so the
    // loop is not entered.
    if (reported_ < static_cast<int>(items_.size())) QCoreApplication::exec();
    progressTimer_.stop();
    clearProgress();
    // Only a normal end waits for the workers here; after a signal, interrupt has already ended
    // every job.
    if (signal_ == 0) WaitForAllWorkers(context_);
    return exitStatus();
}

void CliRun::addItem(const QString& argument) {
    const WorkItem item = ArgumentWorkItem(argument, QDir::currentPath());
    // The Item is pushed before the entry is added, so a refused argument still counts in
    // items_.size() and finishWhenDone stays balanced.
    items_.push_back({argument});
    AddOutcome added;
    if (item.kind == WorkItem::LocalFile) {
        const int row =
            AddLocalEntry(context_, QFile::encodeName(item.text).constData(), options_.range);
        // A negative row from AddLocalEntry means the list had no room.
        added = {row < 0 ? AddOutcome::ListFull : AddOutcome::Added, row};
    } else {
        added = AddWatchEntry(context_, item.text.toUtf8().constData(), options_.range);
    }
    if (added.kind == AddOutcome::Added) {
        const VideoEntry* entry = EntryAt(context_.entryList.get(), added.row);
        items_.back().entry = entry;
        // Stores an index rather than a pointer, since items_ grows and may reallocate as list
        // videos are added.
        itemOfEntry_[entry] = items_.size() - 1;
        return;
    }
    ItemOutcome refused;
    refused.input = argument;
    // Every outcome other than InvalidAddress is reported as a full list.
    refused.reason =
        added.kind == AddOutcome::InvalidAddress
            ? CliText(QT_TRANSLATE_NOOP("Cli", "not a web address or a file")).toStdString()
            : CliText(QT_TRANSLATE_NOOP("Cli", "the list has no room")).toStdString();
    report(refused);
}

void CliRun::entryEnded(const VideoEntry* entry) {
    const auto found = itemOfEntry_.find(entry);
    // Entries already reported, or never mapped, are ignored.
    if (found == itemOfEntry_.end()) return;
    Item& item = items_[found->second];
    itemOfEntry_.erase(found);
    // A part past the video's end is the command line's fault, as a reversed one is.
    if (EntryReasonIs(entry, RangePastEndReason)) rangeRefused_ = true;
    report(outcomeOf(item, false));
    // Cleared so progress and interrupt skip this item from now on.
    item.entry = nullptr;
    finishWhenDone();
}

ItemOutcome CliRun::outcomeOf(const Item& item, bool interrupted) const {
    ItemOutcome outcome = EntryOutcome(item.input, item.entry, interrupted);
    outcome.listItem = item.listItem;
    return outcome;
}

// Marks the item behind input as list video 1 and returns true, so every video of the list is
// added without asking; with more set and a count of 100 the warning reads "holds more than 100
// videos; the first 100 are added".
bool CliRun::addWholeList(const VideoEntry* entry, int count, bool more) {
    const auto found = itemOfEntry_.find(entry);
    if (found != itemOfEntry_.end()) {
        Item& item = items_[found->second];
        item.listItem = 1;
        if (more) {
            // Clears the progress line first so the warning does not share a line with it.
            clearProgress();
            Refuse(CliText(QT_TRANSLATE_NOOP(
                               "Cli", "%1 holds more than %2 videos; the first %2 are added"))
                       .arg(item.input)
                       .arg(count)
                       .toStdString());
        }
    }
    return true;
}

void CliRun::listItemAdded(const VideoEntry* entry, const VideoEntry* added) {
    const auto found = itemOfEntry_.find(entry);
    if (found == itemOfEntry_.end()) return;
    const QString input = items_[found->second].input;
    // The new video's number is one above the highest number already given to this input: the
    // list's first entry is 1, so later ones get 2, 3 and so on.
    int number = 0;
    for (const Item& item : items_)
        if (item.input == input) number = std::max(number, item.listItem);
    // A shownStatus of -1 makes the first plain progress line for this video print on the next
    // tick.
    items_.push_back({input, added, -1, number + 1});
    itemOfEntry_[added] = items_.size() - 1;
}

void CliRun::encoderMissing() {
    clearProgress();
    Refuse(CliText(QT_TRANSLATE_NOOP("Cli", "%1; looked for %2"))
               .arg(QCoreApplication::translate("Reasons", EncoderNotFoundReason),
                    QString::fromUtf8(context_.encoderPath))
               .toStdString());
}

void CliRun::report(const ItemOutcome& outcome) {
    // Counts every result line, refused arguments included, which finishWhenDone compares with
    // items_.size().
    ++reported_;
    if (outcome.status != ItemOutcome::Ok) anyNotOk_ = true;
    // Clears the progress line so a result line never starts mid-line.
    clearProgress();
    WriteOut(options_.json ? JsonLine(outcome) : HumanLine(outcome));
}

void CliRun::finishWhenDone() {
    // Leaves the event loop once every item has its line; run then returns exitStatus again.
    if (reported_ == static_cast<int>(items_.size())) QCoreApplication::exit(exitStatus());
}

void CliRun::interrupt(int signal) {
    // A second signal while one is being handled is ignored.
    if (signal_ != 0) return;
    signal_ = signal;
    progressTimer_.stop();
    clearProgress();
    // No event from here on: what ends is reported below, once every worker has ended and
    // every output of an unfinished run is gone.
    context_.appClosing.store(1, std::memory_order_release);
    EndAllJobs(context_);
    // Every item not yet reported gets an interrupted line, so each argument and list video ends
    // with exactly one line.
    for (Item& item : items_) {
        if (item.entry == nullptr) continue;
        report(outcomeOf(item, true));
        item.entry = nullptr;
    }
    itemOfEntry_.clear();
    QCoreApplication::exit(exitStatus());
}

void CliRun::showProgress() {
    if (signal_ != 0) return;
    const int total = static_cast<int>(items_.size());
    // On a terminal only the first unreported item is drawn, redrawn each tick; without one, each
    // item gets a line whenever its status changes.
    for (Item& item : items_) {
        if (item.entry == nullptr) continue;
        const std::int16_t status = item.entry->status.load(std::memory_order_relaxed);
        if (!onTerminal_) {
            // Plain lines: one as each item's status changes.
            if (status == item.shownStatus) continue;
            item.shownStatus = status;
            WriteError(ProgressText(item.entry, reported_, total) + "\n");
            continue;
        }
        std::string line = ProgressText(item.entry, reported_, total);
        // One column short of the width so the cursor does not wrap; 80 columns give at most 79
        // characters.
        const auto width = static_cast<std::size_t>(TerminalWidth() - 1);
        if (line.size() > width) line.resize(width);
        // "\r" returns to the start of the line and "\033[K" erases what an earlier, longer line
        // left after it.
        WriteError("\r" + line + "\033[K");
        progressShown_ = true;
        return;
    }
}

void CliRun::clearProgress() {
    if (!progressShown_) return;
    WriteError("\r\033[K");
    progressShown_ = false;
}

int CliRun::exitStatus() const {
    // A signal outranks everything, as in the shell convention: SIGINT, number 2, gives 130.
    if (signal_ != 0) return 128 + signal_;
    // A --from/--to past a video's end outranks failures of other items.
    if (rangeRefused_) return CliUsage;
    return anyNotOk_ ? CliSomeFailed : CliAllOk;
}
