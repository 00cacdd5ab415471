/*
 * Turns an ended or interrupted entry into an ItemOutcome and renders it either as one compact
 * JSON object or as a short human line, each ending in a newline. EntryOutcome reads the entry's
 * title, status, output path, embedded bits and reason; JsonLine and HumanLine both name the
 * status through StatusWord, so the two forms use the same words.
 */
#include "cli/ItemReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "entries/EntryList.h"
#include "entries/VideoExtras.h"

namespace {

// Buffer size for the title, output path and reason copied out of an entry.
constexpr int TextSize = 4096;

// Reads the bytes as UTF-8 with their explicit length, so a copy of an embedded null is kept
// rather than ending the text.
QString Text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Failed, and any value not listed, give "failed".
const char* StatusWord(ItemOutcome::Status status) {
    switch (status) {
    case ItemOutcome::Ok:
        return "ok";
    case ItemOutcome::Stopped:
        return "stopped";
    case ItemOutcome::Failed:
        break;
    }
    return "failed";
}

QJsonArray TextList(const std::vector<std::string>& texts) {
    QJsonArray list;
    for (const std::string& text : texts) list.append(Text(text));
    return list;
}

} // namespace

// Names come in a fixed order: tags, cover, chapters; tags and chapters together give ["tags",
// "chapters"].
std::vector<std::string> EmbeddedNames(unsigned bits) {
    std::vector<std::string> names;
    if ((bits & EmbeddedTags) != 0) names.emplace_back("tags");
    if ((bits & EmbeddedCover) != 0) names.emplace_back("cover");
    if ((bits & EmbeddedChapters) != 0) names.emplace_back("chapters");
    return names;
}

ItemOutcome EntryOutcome(const QString& input, const VideoEntry* entry, bool interrupted) {
    ItemOutcome outcome;
    outcome.input = input;
    char text[TextSize];
    CopyEntryTitle(entry, text, TextSize);
    outcome.title = text;
    // The status is read once, so all the decisions below agree on one value.
    const EntryStatus status = static_cast<EntryStatus>(entry->status.load());
    if (status == StatusOk) {
        outcome.status = ItemOutcome::Ok;
        CopyEntryOutputPath(entry, text, TextSize);
        outcome.output = text;
        outcome.embedded = EmbeddedNames(entry->embedded.load());
        return outcome;
    }
    // An entry that ended Ok before the signal is still reported as ok; only a non-Ok entry
    // becomes stopped when interrupted.
    if (status == StatusCancelled || interrupted) {
        outcome.status = ItemOutcome::Stopped;
        outcome.reason = interrupted ? "interrupted" : "stopped";
        return outcome;
    }
    outcome.status = ItemOutcome::Failed;
    // A reason of length zero falls back to the entry's status text.
    if (CopyEntryReason(entry, text, TextSize) == 0) StatusText(text, TextSize, entry, false);
    outcome.reason = text;
    return outcome;
}

QByteArray JsonLine(const ItemOutcome& outcome) {
    QJsonObject object;
    object.insert(QStringLiteral("input"), outcome.input);
    // The "item" key appears only for videos of a list, numbered from 1.
    if (outcome.listItem > 0) object.insert(QStringLiteral("item"), outcome.listItem);
    object.insert(QStringLiteral("status"), QString::fromLatin1(StatusWord(outcome.status)));
    if (!outcome.output.empty()) object.insert(QStringLiteral("output"), Text(outcome.output));
    object.insert(QStringLiteral("title"), Text(outcome.title));
    // "embedded" and "beside" appear only for ok, and "reason" only otherwise, so each object
    // carries the fields its status needs.
    if (outcome.status == ItemOutcome::Ok) {
        object.insert(QStringLiteral("embedded"), TextList(outcome.embedded));
        object.insert(QStringLiteral("beside"), TextList(outcome.beside));
    }
    if (outcome.status != ItemOutcome::Ok)
        object.insert(QStringLiteral("reason"), Text(outcome.reason));
    // Compact JSON holds no newlines, so each object is exactly one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray HumanLine(const ItemOutcome& outcome) {
    QByteArray line = StatusWord(outcome.status);
    line += ": ";
    line += outcome.input.toUtf8();
    if (outcome.listItem > 0) line += " #" + QByteArray::number(outcome.listItem);
    // Gives, for example, "ok: ADDRESS #2 -> /path/file" or "failed: ADDRESS: reason"; a stopped
    // item shows no reason.
    if (outcome.status == ItemOutcome::Ok) {
        line += " -> ";
        line += outcome.output.c_str();
    } else if (outcome.status == ItemOutcome::Failed) {
        line += ": ";
        line += outcome.reason.c_str();
    }
    return line + '\n';
}
