/*
 * Reads the extractor's single JSON document with Qt's JSON classes into an ExtractedVideo. It
 * fills in the title, duration, tags, thumbnails and chapters, the formats with their request
 * headers and fragments, or the items of a list. Small readers (Text, Number, ByteCount, Pixels)
 * turn a missing or wrongly typed value into a default instead of failing. So ParseExtractorJson
 * returns false only when the text is not a JSON object. StreamRequestHeaders is public and is
 * also applied to each format's headers and cookie text.
 */
#include "site/ExtractorJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace {

// A missing key and a non-string value both read as empty text.
std::string Text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString().toStdString() : std::string();
}

// A missing or non-numeric value reads as 0, so a real 0 cannot be told from an absent one.
double Number(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : 0;
}

// A byte count: a whole number of at least 0 and at most 2^53, else missing.
std::int64_t ByteCount(const QJsonValue& value, std::int64_t missing) {
    // The negated comparison also sends NaN to missing. Fractions are cut off, so 10.7 gives 10.
    if (!value.isDouble()) return missing;
    const double number = value.toDouble();
    if (!(number >= 0 && number <= 9007199254740992.0)) return missing;
    return static_cast<std::int64_t>(number);
}

// yt-dlp names ids as text, some sites as numbers.
std::string IdText(const QJsonObject& object) {
    const QJsonValue value = object.value(QLatin1String("id"));
    // 'g' with 17 digits keeps every digit of an integral id: 12345 gives "12345", with no ".0".
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17).toStdString();
    return value.isString() ? value.toString().toStdString() : std::string();
}

bool SaysNone(const QJsonObject& object, const char* key) {
    // The extractor writes "none" for a stream without that codec. An absent codec key is not
    // "none", so it does not mark the stream as lacking it.
    return Text(object, key) == "none";
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
    // Compares ASCII names in any letter case. A difference in length returns false before any
    // character is compared.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is allowed. Every other byte below 0x20 counts, as does 0x7f, so a CR or LF anywhere
        // rejects the text.
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The name=value pairs of a cookie text, without the attributes that follow each cookie.
std::string CookiePairs(std::string_view text) {
    static constexpr const char* Attributes[] = {"Domain",   "Path",     "Expires", "Max-Age",
                                                 "Secure",   "HttpOnly", "SameSite",
                                                 "Version",  "Comment"};
    std::string pairs;
    while (!text.empty()) {
        // When there is no ';', find gives npos and min clamps it to the end, so the last piece is
        // taken whole.
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = Trimmed(text.substr(0, end));
        // Skips the ';'. At the end of the text, min keeps remove_prefix within the view.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = piece.find('=');
        // With no '=', substr(0, npos) is the whole piece, and the check below drops it.
        const std::string_view name = Trimmed(piece.substr(0, equals));
        if (name.empty() || equals == std::string_view::npos) continue;
        // For example, "a=1; Path=/; b=2; Secure" gives "a=1; b=2". Path has a value but is an
        // attribute, and Secure has no '='.
        if (std::any_of(std::begin(Attributes), std::end(Attributes),
                        [&](const char* attribute) { return SameNameNoCase(name, attribute); }))
            continue;
        if (!pairs.empty()) pairs += "; ";
        pairs += piece;
    }
    return pairs;
}

std::vector<std::pair<std::string, std::string>> HeaderPairs(const QJsonObject& object) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // A missing or non-object http_headers reads as an empty object, and values that are not
    // strings are skipped.
    const QJsonObject headers = object.value(QLatin1String("http_headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.value().isString())
            pairs.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
    }
    return pairs;
}

// A picture's side in pixels: 0 when missing or no real size (a cast of a larger double would be
// undefined).
int Pixels(const QJsonObject& object, const char* key) {
    const double number = Number(object, key);
    // Fractions are cut off, so 719.9 gives 719.
    return number >= 1 && number <= 1e6 ? static_cast<int>(number) : 0;
}

StreamFormat FormatFrom(const QJsonObject& object) {
    StreamFormat format;
    format.url = Text(object, "url");
    format.protocol = Text(object, "protocol");
    format.height = Pixels(object, "height");
    format.audioKbps = Number(object, "abr");
    format.totalKbps = Number(object, "tbr");
    // The no-codec flags are true only for an explicit "none", while the codec texts keep the raw
    // value, "none" included.
    format.noVideo = SaysNone(object, "vcodec");
    format.noAudio = SaysNone(object, "acodec");
    format.videoCodec = Text(object, "vcodec");
    format.audioCodec = Text(object, "acodec");
    format.headers = StreamRequestHeaders(HeaderPairs(object), Text(object, "cookies"));
    format.formatId = Text(object, "format_id");
    format.ext = Text(object, "ext");
    // An unknown file size is -1, while an unknown chunk size is 0.
    format.fileSize = ByteCount(object.value(QLatin1String("filesize")), -1);
    const QJsonObject downloader = object.value(QLatin1String("downloader_options")).toObject();
    format.chunkBytes = ByteCount(downloader.value(QLatin1String("http_chunk_size")), 0);
    format.manifestUrl = Text(object, "manifest_url");
    format.fragmentBaseUrl = Text(object, "fragment_base_url");
    const QJsonArray fragments = object.value(QLatin1String("fragments")).toArray();
    format.fragments.reserve(static_cast<std::size_t>(fragments.size()));
    for (const QJsonValue& value : fragments) {
        const QJsonObject fragment = value.toObject();
        StreamFragment piece{Text(fragment, "url"), Text(fragment, "path"),
                             Number(fragment, "duration")};
        // yt-dlp's byte_range: {start, end} with end not counted.
        const QJsonObject range = fragment.value(QLatin1String("byte_range")).toObject();
        const std::int64_t start = ByteCount(range.value(QLatin1String("start")), -1);
        const std::int64_t end = ByteCount(range.value(QLatin1String("end")), -1);
        // For example, {start: 0, end: 1000} gives bytes 0 to 999. A missing, negative or empty
        // range leaves the piece's range fields as they were.
        if (start >= 0 && end > start) {
            piece.rangeFirst = start;
            piece.rangeLast = end - 1;
        }
        format.fragments.push_back(std::move(piece));
    }
    return format;
}

// The first of keys that the object holds as a non-empty text.
std::string FirstText(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string text = Text(object, key);
        if (!text.empty()) return text;
    }
    return {};
}

// The most thumbnails and chapters read; a longer list is damaged or no video's.
constexpr qsizetype ExtrasListLimit = 1000;

VideoExtras ExtrasFrom(const QJsonObject& object, const std::string& title) {
    VideoExtras extras;
    extras.tags.title = title;
    // A music video names its artist; otherwise whoever uploaded it speaks for it.
    extras.tags.artist = FirstText(object, {"artist", "uploader", "channel", "creator"});
    extras.tags.date = FirstText(object, {"upload_date", "release_date"});
    extras.tags.description = Text(object, "description");
    extras.tags.source = Text(object, "webpage_url");
    const QJsonArray thumbnails = object.value(QLatin1String("thumbnails")).toArray();
    // Stops after ExtrasListLimit items. Thumbnails without an address are skipped, but they still
    // count toward the limit.
    for (qsizetype i = 0; i < thumbnails.size() && i < ExtrasListLimit; ++i) {
        const QJsonObject item = thumbnails.at(i).toObject();
        VideoThumbnail thumbnail{Text(item, "url"), Pixels(item, "width"),
                                 Pixels(item, "height")};
        if (!thumbnail.url.empty()) extras.thumbnails.push_back(std::move(thumbnail));
    }
    // An answer with a single thumbnail may name it alone.
    if (extras.thumbnails.empty() && !Text(object, "thumbnail").empty())
        extras.thumbnails.push_back({Text(object, "thumbnail"), 0, 0});
    const QJsonArray chapters = object.value(QLatin1String("chapters")).toArray();
    for (qsizetype i = 0; i < chapters.size() && i < ExtrasListLimit; ++i) {
        const QJsonObject item = chapters.at(i).toObject();
        const QJsonValue end = item.value(QLatin1String("end_time"));
        // A missing end_time becomes -1, while a missing start_time becomes 0.
        extras.chapters.push_back({Number(item, "start_time"),
                                   end.isDouble() ? end.toDouble() : -1, Text(item, "title")});
    }
    return extras;
}

// The answer's "duration" (seconds, whole or not); -1 when it is missing or no real length.
std::int64_t DurationUs(const QJsonObject& object) {
    const double seconds = Number(object, "duration");
    // Past a week it is no video's length but a damaged figure.
    if (!(seconds > 0) || seconds > 7 * 24 * 3600.0) return -1;
    return static_cast<std::int64_t>(seconds * 1e6);
}

// yt-dlp numbers the videos it finds in a page's <video> elements even when there is one.
void DropLoneVideoNumber(const QJsonObject& object, std::string* title) {
    const std::string numbered = " (1)";
    // The title must be longer than " (1)", so "Clip (1)" becomes "Clip" but a title that is
    // exactly " (1)" is kept. Other extractor keys are never changed.
    if (Text(object, "extractor_key") == "HTML5MediaEmbed" && title->size() > numbered.size() &&
        title->compare(title->size() - numbered.size(), numbered.size(), numbered) == 0)
        title->erase(title->size() - numbered.size());
}

void ReadVideo(const QJsonObject& object, ExtractedVideo* video) {
    video->id = IdText(object);
    video->title = Text(object, "title");
    // The trimmed title is also used for the tags, since ExtrasFrom receives it next.
    DropLoneVideoNumber(object, &video->title);
    video->durationUs = DurationUs(object);
    video->extras = ExtrasFrom(object, video->title);
    video->pageUrl = Text(object, "webpage_url");
    video->isLive = object.value(QLatin1String("is_live")).toBool(false);
    video->url = Text(object, "url");
    const std::string type = Text(object, "_type");
    // A flat answer only points at another address: its url is read, but its formats are not.
    video->flat = type == "url" || type == "url_transparent";
    const QJsonValue entries = object.value(QLatin1String("entries"));
    // An entries array marks a list even when _type says something else.
    video->isList = type == "playlist" || type == "multi_video" || entries.isArray();
    // Clearing these means a video that already had contents keeps none of its old formats, chosen
    // streams or entries.
    video->formats.clear();
    video->chosen.clear();
    video->entries.clear();
    if (video->isList) {
        // The items of a list are read one level deep: a list inside a list stays unread.
        for (const QJsonValue& value : entries.toArray()) {
            // Items beyond ExtractedEntriesLimit are dropped without a trace in the result.
            if (video->entries.size() == ExtractedEntriesLimit) break;
            const QJsonObject item = value.toObject();
            ExtractedVideo entry;
            // A nested list gets only its id, its title and isList. So the recursive call below
            // never meets a list whose items it would read.
            if (item.value(QLatin1String("entries")).isArray() ||
                Text(item, "_type") == "playlist") {
                entry.isList = true;
                entry.id = IdText(item);
                entry.title = Text(item, "title");
            } else {
                ReadVideo(item, &entry);
            }
            video->entries.push_back(std::move(entry));
        }
        return;
    }
    // A flat answer stops here, with no formats read.
    if (video->flat) return;
    const QJsonArray formats = object.value(QLatin1String("formats")).toArray();
    for (const QJsonValue& value : formats)
        if (value.isObject()) video->formats.push_back(FormatFrom(value.toObject()));
    const QJsonArray requested = object.value(QLatin1String("requested_formats")).toArray();
    for (const QJsonValue& value : requested)
        if (value.isObject()) video->chosen.push_back(FormatFrom(value.toObject()));
    // Without parts, the document's own stream is the chosen one (or its only one).
    if (video->chosen.empty() && !video->url.empty()) video->chosen.push_back(FormatFrom(object));
    // When there is no formats list but there is a url, the document itself becomes the only
    // format. With no requested_formats either, the same stream is then both chosen and listed.
    if (formats.isEmpty() && !video->url.empty()) video->formats.push_back(FormatFrom(object));
}

} // namespace

std::vector<std::string> StreamRequestHeaders(
    const std::vector<std::pair<std::string, std::string>>& headers, const std::string& cookies) {
    // Headers with these names are never passed on, whatever their letter case.
    static constexpr const char* Refused[] = {"Accept-Encoding", "Range", "Content-Length",
                                              "Host", "Connection", "Transfer-Encoding"};
    std::vector<std::string> lines;
    bool hasCookie = false;
    for (const auto& header : headers) {
        // A plain reference, not a structured binding: clang 14 cannot capture bindings.
        const std::string& name = header.first;
        const std::string& value = header.second;
        // A name with a colon, a space or a control byte, or a value with a control byte, would
        // break the "name: value" line, so the pair is skipped.
        if (name.empty() || HasControlCharacter(name) || HasControlCharacter(value) ||
            name.find(':') != std::string::npos || name.find(' ') != std::string::npos)
            continue;
        if (std::any_of(std::begin(Refused), std::end(Refused),
                        [&](const char* refused) { return SameNameNoCase(name, refused); }))
            continue;
        // When the extractor's headers already hold a Cookie, the cookie text does not add a
        // second one.
        hasCookie = hasCookie || SameNameNoCase(name, "Cookie");
        lines.push_back(name + ": " + value);
    }
    const std::string pairs = CookiePairs(cookies);
    if (!hasCookie && !pairs.empty() && !HasControlCharacter(pairs))
        lines.push_back("Cookie: " + pairs);
    return lines;
}

bool ParseExtractorJson(std::string_view json, ExtractedVideo* video) {
    // The view's bytes are wrapped in a QByteArray for fromJson. A parse error, or a top-level
    // value that is not an object, returns false and leaves video untouched.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    // Once parsing succeeds, missing fields only leave defaults, so true does not mean that a
    // stream was found.
    ReadVideo(document.object(), video);
    return true;
}
