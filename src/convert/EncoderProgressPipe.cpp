#include "convert/EncoderProgressPipe.h"

#include <utility>

#include "convert/EncoderProgress.h"

namespace {

// A block's lines are a few dozen bytes; anything far longer is no progress output.
constexpr std::size_t ProgressLineLimit = 4096;

} // namespace

void AskEncoderProgress(std::vector<std::string>* arguments, ChildOptions* options,
                        EncoderProgressReport report) {
    if (arguments->empty()) return;
    // Global options go before the first input; the console's status lines would only cost.
    const std::string asked[] = {"-progress", "pipe:1", "-nostats"};
    arguments->insert(arguments->begin() + 1, std::begin(asked), std::end(asked));
    options->maxLineBytes = ProgressLineLimit;
    options->outputLine = [progress = EncoderProgress{},
                           report = std::move(report)](std::string_view line) mutable {
        if (ReadProgressLine(line, &progress) && progress.doneUs >= 0) report(progress.doneUs);
        return true;
    };
}
