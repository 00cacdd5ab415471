/*
 * Turns the terminal program's argument list into a CliOptions value with QCommandLineParser.
 * ParseCliOptions declares every option, parses, and then settles on one action through a fixed
 * order of early returns: help, version, the two extractor commands (refused when given together),
 * the preset listing, and last a Run. A Run needs a known preset, a non-empty output folder, a
 * valid --from/--to part and at least one item. RangeOptions keeps the two time options together
 * so they are added and read as a pair, and hands their texts to ParseCliRange, which converts
 * each with ParseTimeText and checks the pair with CheckRange. Every refusal becomes a UsageError
 * that carries one translated line.
 */
#include "cli/CliOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "presets/Presets.h"

namespace {

// The terminal program's texts in the user's language; option names stay as they are.
struct Cli {
    // Gives Cli a static tr() in the "Cli" context, the same context that CliText in the run code
    // translates with, so both share one catalogue.
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// The switches about what comes with a video.
QCommandLineOption NoTagsOption() {
    // The same returned object is both added to the parser and later passed to isSet, so the name
    // given here is the only one that counts.
    return QCommandLineOption(
        QStringLiteral("no-tags"),
        Cli::tr("Write no tags (title, artist, date, description, source address) into the "
                "results."));
}
// Declares --from and --to in one place so that adding them and reading them back cannot drift
// apart.
struct RangeOptions {
    QCommandLineOption from{QStringLiteral("from"),
                            Cli::tr("Convert only from this time on: seconds, mm:ss or hh:mm:ss."),
                            Cli::tr("TIME")};
    QCommandLineOption to{QStringLiteral("to"),
                          Cli::tr("Convert only up to this time: seconds, mm:ss or hh:mm:ss."),
                          Cli::tr("TIME")};

    void addTo(QCommandLineParser* parser) const {
        parser->addOption(from);
        parser->addOption(to);
    }

    // An absent option becomes a null QString, which ParseCliRange reads as "not given" and so
    // keeps the TimeRange default for that end.
    bool read(const QCommandLineParser& parser, TimeRange* range, QString* error) const {
        return ParseCliRange(parser.isSet(from) ? parser.value(from) : QString(),
                             parser.isSet(to) ? parser.value(to) : QString(), range, error);
    }
};

} // namespace

// Builds the part in a local and writes *range only on success, so on any failure the caller's
// range is left as it was.
bool ParseCliRange(const QString& from, const QString& to, TimeRange* range, QString* error) {
    TimeRange read;
    const auto time = [error](const QString& text, const char* option, std::int64_t* ms) {
        // A null text leaves *ms at the default it already holds in read.
        if (text.isNull()) return true;
        *ms = ParseTimeText(text.toStdString());
        // A negative result from ParseTimeText marks text that is no time; zero and above are
        // accepted as they are.
        if (*ms >= 0) return true;
        *error = Cli::tr("%1 '%2' is no time (seconds, mm:ss or hh:mm:ss)")
                     .arg(QLatin1String(option), text);
        return false;
    };
    // Short-circuits, so a bad --from is reported and --to is not parsed at all; the error names
    // the first bad option.
    if (!time(from, "--from", &read.fromMs) || !time(to, "--to", &read.toMs)) return false;
    // Every problem CheckRange finds is reported as an end that is not after the start; with
    // --from absent the message shows 0 as the start, as in "--to 5 is not after --from 0".
    if (CheckRange(read, -1) != RangeProblem::None) {
        const QString start = from.isNull() ? QStringLiteral("0") : from;
        *error = Cli::tr("--to %1 is not after --from %2").arg(to, start);
        return false;
    }
    *range = read;
    return true;
}

CliOptions ParseCliOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Cli::tr(
        "Downloads and converts each address or file, as the Vidferry window does, without a "
        "display."));
    // Makes "-ab" read as the short options -a and -b rather than as one long option, the GNU
    // style the header promises.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption preset(
        {QStringLiteral("p"), QStringLiteral("preset")},
        Cli::tr("The output preset, by its number or short name (see --list-presets). "
                "Default: the one chosen in the window."),
        Cli::tr("ID|NAME"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        Cli::tr("Where results go, made when missing. Default: the window's destination "
                "folder."),
        Cli::tr("DIR"));
    const QCommandLineOption listPresets(
        QStringLiteral("list-presets"),
        Cli::tr("Print the number, short name and caption of every preset."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        Cli::tr("Print one JSON object per line on standard output as each item ends."));
    const QCommandLineOption updateExtractor(
        QStringLiteral("update-extractor"),
        Cli::tr("Fetch the latest yt-dlp release, check its signature and hash, and install "
                "it as Vidferry's own copy (the copy it replaces is kept)."));
    const QCommandLineOption rollBackExtractor(
        QStringLiteral("rollback-extractor"),
        Cli::tr("Put back the copy of yt-dlp that the last update replaced."));
    parser.addOption(preset);
    parser.addOption(output);
    parser.addOption(listPresets);
    parser.addOption(json);
    parser.addOption(updateExtractor);
    parser.addOption(rollBackExtractor);
    const QCommandLineOption noTags = NoTagsOption();
    parser.addOption(noTags);
    const RangeOptions rangeOptions;
    rangeOptions.addTo(&parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(Cli::tr("items"),
                                 Cli::tr("Web addresses and local files to convert."),
                                 Cli::tr("ADDRESS|FILE..."));

    CliOptions options;
    // Taken before parsing so the Help action, and any caller printing usage after an error, has
    // the text whatever the arguments were.
    options.helpText = parser.helpText();
    // Returns a copy of options with the error set, so each refusal is a single return statement.
    const auto refuse = [&options](const QString& error) {
        options.action = CliOptions::UsageError;
        options.error = error;
        return options;
    };
    // parse() rather than process(): process() would exit the program itself on an error, --help
    // or --version, while here each becomes an action for the caller.
    if (!parser.parse(arguments)) return refuse(parser.errorText());
    // Help and version win over everything after them, even over an unknown preset or an empty
    // item list, because every check returns early.
    if (parser.isSet(help)) {
        options.action = CliOptions::Help;
        return options;
    }
    if (parser.isSet(version)) {
        options.action = CliOptions::Version;
        return options;
    }
    // The conflict is checked before either extractor command is taken, so giving both never runs
    // one of them.
    if (parser.isSet(updateExtractor) && parser.isSet(rollBackExtractor))
        return refuse(Cli::tr("--update-extractor and --rollback-extractor exclude each "
                              "other"));
    if (parser.isSet(updateExtractor)) {
        options.action = CliOptions::UpdateExtractor;
        return options;
    }
    if (parser.isSet(rollBackExtractor)) {
        options.action = CliOptions::RollBackExtractor;
        return options;
    }
    // Checked before the preset is looked up, so "--list-presets -p bogus" still lists instead of
    // failing.
    if (parser.isSet(listPresets)) {
        options.action = CliOptions::ListPresets;
        return options;
    }
    if (parser.isSet(preset)) {
        const QString name = parser.value(preset);
        // FindPreset gets the UTF-8 text, number or short name alike; a negative result means no
        // preset matched.
        options.presetIndex = FindPreset(name.toUtf8().constData());
        if (options.presetIndex < 0)
            return refuse(Cli::tr("unknown preset '%1' (--list-presets names them)").arg(name));
    }
    if (parser.isSet(output)) {
        options.outputFolder = parser.value(output);
        // An explicit empty value such as -o "" is refused; leaving the option out keeps the empty
        // field that stands for the settings' folder.
        if (options.outputFolder.isEmpty()) return refuse(Cli::tr("the output folder is empty"));
    }
    QString rangeError;
    // Read after the preset and output checks, so errors in those are the ones reported first.
    if (!rangeOptions.read(parser, &options.range, &rangeError)) return refuse(rangeError);
    options.json = parser.isSet(json);
    options.noTags = parser.isSet(noTags);
    options.items = parser.positionalArguments();
    // Items are required only for a Run; every earlier action returns without them.
    if (options.items.isEmpty()) return refuse(Cli::tr("no address or file given"));
    return options;
}
