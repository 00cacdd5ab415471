/*
 * Runs one conversion. The preset's arguments are built, today's-preset arguments are added
 * (probing the inputs first when streams may be copied), and then the part range and the extras.
 * The whole vector is then translated to the installed encoder's dialect. After translation, the
 * container is named for a working output name, the log is cut to errors and progress may be wired
 * in. The child's exit code, the error lines gathered during the run and the size of the output
 * then give the verdict.
 */
#include "convert/Encoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "convert/EncoderCommand.h"
#include "convert/EncoderDialect.h"
#include "convert/EncoderReport.h"
#include "convert/InputStreams.h"
#include "convert/OutputFormat.h"
#include "convert/OutputName.h"
#include "convert/TodayArguments.h"
#include "presets/TodayPresets.h"
#include "support/FileDescriptor.h"
#include "support/FixedTexts.h"
#include "support/Paths.h"
#include "support/Strings.h"

// Anything but a regular file gives -1, so a directory or FIFO at the output path counts as no
// output.
std::int64_t FileSizeOf(const char* path) {
    // Non-blocking, so that a FIFO in the output's place cannot stall the caller.
    const FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) return -1;
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<std::int64_t>(status.st_size);
}

int RunEncoder(const char* encoderPath, const char* inputPath, const char* outputPath, int presetId,
               std::atomic<int>* encoderPid, EncoderProgressReport report, std::string* reason,
               const char* soundPath, const EncoderAdditions& additions, EncoderAdded* added) {
    // Only today's presets copy what fits, so only they need to know the input's streams.
    const TodayPreset* today = FindTodayPreset(presetId);
    // A preset that keeps the picture as it is skips the probe and works with empty InputStreams.
    const bool probe = today != nullptr && today->picture != TodayPicture::AsItIs;
    const InputStreams streams =
        probe ? ProbeInputStreams(encoderPath, inputPath, encoderPid) : InputStreams{};
    SoundInput sound;
    if (soundPath != nullptr) {
        sound.path = soundPath;
        if (probe) sound.streams = ProbeInputStreams(encoderPath, soundPath, encoderPid);
    }
    std::vector<std::string> planned =
        AddTodayArguments(BuildEncoderArguments(encoderPath, inputPath, outputPath, presetId),
                          presetId, streams, soundPath != nullptr ? &sound : nullptr);
    EncoderAdded took;
    // The part first, while the only inputs are picture and sound: a cover is a still, and the
    // chapters are already timed for the part.
    if (additions.range != nullptr && !additions.range->whole()) {
        // Checked on the arguments before the range is added, because the copy decides whether the
        // cut can only land on a keyframe.
        took.cutAtKeyframe = CopiesAStream(planned);
        planned = AddRangeArguments(std::move(planned), *additions.range);
    }
    if (additions.extras != nullptr)
        planned = AddExtraArguments(std::move(planned), presetId, *additions.extras, &took.embedded);
    // Written before the run, so *added is filled even when the encoder then fails or cannot
    // start.
    if (added != nullptr) *added = took;
    std::vector<std::string> arguments = TranslateEncoderArguments(std::move(planned));
    // A working name tells the encoder no container; the output's own name does.
    const std::string finalPath = OutputPathOfWorkingName(outputPath);
    if (!finalPath.empty()) NameOutputContainer(&arguments, finalPath);
    AskForErrorsOnly(&arguments);
    // The last argument is the output path as translated; AskForErrorsOnly and AskEncoderProgress
    // insert right after the program, so they leave it last.
    EncoderErrorReport errors(arguments.back());
    ChildOptions options;
    options.pid = encoderPid;
    // The callback refers to errors by reference; errors lives until after RunChildProcess
    // returns.
    options.errorLine = [&errors](std::string_view line) { errors.add(line); };
    if (report) AskEncoderProgress(&arguments, &options, std::move(report));
    const ChildResult run = RunChildProcess(arguments, options);
    if (run.end == ChildEnd::NotStarted) {
        if (reason != nullptr) reason->clear();
        return EncoderNotStarted;
    }
    EncoderVerdict verdict = JudgeEncoderRun(run.exitCode, errors, FileSizeOf(outputPath));
    // Every result other than success removes the output, including a cut output and a non-zero
    // exit that left a file.
    if (verdict.result != EncoderSuccess) ::unlink(outputPath);
    if (reason != nullptr) *reason = std::move(verdict.reason);
    return verdict.result;
}

void ChooseEncoderPath(char* out, const char* programFolderEncoder) {
    struct stat status;
    // stat follows links, so a link to an executable regular file also counts.
    if (::stat(programFolderEncoder, &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(programFolderEncoder, X_OK) == 0) {
        StrCopyN(out, programFolderEncoder, ProgramPathBufferSize);
    } else {
        StrCopyN(out, EncoderFileName, ProgramPathBufferSize);
    }
}

void FindEncoderPath(char* out) {
    char candidate[ProgramPathBufferSize];
    ProgramPath(candidate, EncoderFileName);
    ChooseEncoderPath(out, candidate);
}
