// The command line of vidferry-cli, read into what the run needs.
#pragma once

#include <QString>
#include <QStringList>

#include "entries/TimeRange.h"

struct CliOptions {
    enum Action { Run, ListPresets, Help, Version, UpdateExtractor, RollBackExtractor, UsageError };
    Action action = Run;
    // For UsageError: one line that says what is wrong.
    QString error;
    // The chosen preset's index in the table, -1 for the one the settings name.
    int presetIndex = -1;
    // Where results go; empty for the settings' destination folder.
    QString outputFolder;
    bool json = false;
    // Write no tags into the outputs (covers and chapters still go in).
    bool noTags = false;
    // The part of each video to convert (--from, --to); whole by default.
    TimeRange range;
    // The addresses and files, in order.
    QStringList items;
    // The --help text.
    QString helpText;
};

// arguments as the program received them, the program's name first. GNU style: "--", combined
// short options, --opt=value.
CliOptions ParseCliOptions(const QStringList& arguments);

// The part range that --from and --to give (a null text: the option is absent). False, with
// *error saying which, for a time that is none (see ParseTimeText) or a part that ends before it
// begins.
bool ParseCliRange(const QString& from, const QString& to, TimeRange* range, QString* error);
