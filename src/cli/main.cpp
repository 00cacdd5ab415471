/*
 * Entry point of the command-line tool. It parses the arguments once and answers the one-shot
 * actions (usage error, help, version, extractor update or rollback, preset list) with an exit
 * code. Only a run builds a CliRun, prepares it with the program folder and runs it. A
 * std::exception out of the run is printed and ends as CliSomeFailed.
 */
#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <string>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "cli/ExtractorCommands.h"
#include "presets/Presets.h"
#include "support/FixedTexts.h"
#include "support/Memory.h"
#include "support/Paths.h"
#include "support/Translations.h"

namespace {

// Prints one tab-separated line per preset, in table order: id, short name, full name.
void ListPresets() {
    for (int index = 0; index < PresetCount; ++index)
        std::printf("%d\t%s\t%s\n", PresetTable[index].id, PresetShortName(index),
                    PresetTable[index].name);
}

// The folder is copied out of the fixed buffer into a std::string, so callers can pass c_str() of
// the temporary; it lives until the end of the full call expression.
std::string ProgramFolderText() {
    char folder[ProgramPathBufferSize];
    ProgramFolder(folder);
    return folder;
}

} // namespace

// vidferry-cli [OPTIONS] ADDRESS|FILE...: converts each item as the window would, without one.
int main(int argc, char* argv[]) {
    InstallOutOfMemoryHandler();
    // Set before the application object is built, so the name is in place from construction on.
    QCoreApplication::setApplicationName(QString::fromUtf8(AppTitle));
    QCoreApplication app(argc, argv);
    // Translations are installed before parsing, so the translate call below can find them.
    InstallTranslations(app);
    const CliOptions options = ParseCliOptions(QCoreApplication::arguments());
    switch (options.action) {
    case CliOptions::UsageError:
        std::fprintf(stderr, "vidferry-cli: %s\n%s\n", options.error.toLocal8Bit().constData(),
                     QCoreApplication::translate("Cli", "Try 'vidferry-cli --help' for more.")
                         .toLocal8Bit()
                         .constData());
        return CliUsage;
    case CliOptions::Help:
        std::fputs(options.helpText.toLocal8Bit().constData(), stdout);
        return CliAllOk;
    case CliOptions::Version:
        PrintVersions(ProgramFolderText().c_str());
        return CliAllOk;
    case CliOptions::UpdateExtractor:
        return UpdateExtractorCommand(ProgramFolderText().c_str());
    case CliOptions::RollBackExtractor:
        return RollBackExtractorCommand(ProgramFolderText().c_str());
    case CliOptions::ListPresets:
        ListPresets();
        return CliAllOk;
    case CliOptions::Run:
        break;
    }
    // A non-zero code from prepare ends the program before run is started.
    try {
        CliRun run(options);
        const int prepared = run.prepare(ProgramFolderText().c_str());
        if (prepared != CliAllOk) return prepared;
        return run.run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vidferry-cli: %s\n", failure.what());
        return CliSomeFailed;
    }
}
