#include "site/ExtractorJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cctype>

namespace {

std::string Text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString().toStdString() : std::string();
}

double Number(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : 0;
}

bool SaysNone(const QJsonObject& object, const char* key) {
    return Text(object, key) == "none";
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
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
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = piece.find('=');
        const std::string_view name = Trimmed(piece.substr(0, equals));
        if (name.empty() || equals == std::string_view::npos) continue;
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
    const QJsonObject headers = object.value(QLatin1String("http_headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.value().isString())
            pairs.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
    }
    return pairs;
}

StreamFormat FormatFrom(const QJsonObject& object) {
    StreamFormat format;
    format.url = Text(object, "url");
    format.protocol = Text(object, "protocol");
    format.height = static_cast<int>(Number(object, "height"));
    format.audioKbps = Number(object, "abr");
    format.totalKbps = Number(object, "tbr");
    format.noVideo = SaysNone(object, "vcodec");
    format.noAudio = SaysNone(object, "acodec");
    format.videoCodec = Text(object, "vcodec");
    format.audioCodec = Text(object, "acodec");
    format.headers = StreamRequestHeaders(HeaderPairs(object), Text(object, "cookies"));
    return format;
}

} // namespace

std::vector<std::string> StreamRequestHeaders(
    const std::vector<std::pair<std::string, std::string>>& headers, const std::string& cookies) {
    static constexpr const char* Refused[] = {"Accept-Encoding", "Range", "Content-Length",
                                              "Host", "Connection", "Transfer-Encoding"};
    std::vector<std::string> lines;
    bool hasCookie = false;
    for (const auto& header : headers) {
        // A plain reference, not a structured binding: clang 14 cannot capture bindings.
        const std::string& name = header.first;
        const std::string& value = header.second;
        if (name.empty() || HasControlCharacter(name) || HasControlCharacter(value) ||
            name.find(':') != std::string::npos || name.find(' ') != std::string::npos)
            continue;
        if (std::any_of(std::begin(Refused), std::end(Refused),
                        [&](const char* refused) { return SameNameNoCase(name, refused); }))
            continue;
        hasCookie = hasCookie || SameNameNoCase(name, "Cookie");
        lines.push_back(name + ": " + value);
    }
    const std::string pairs = CookiePairs(cookies);
    if (!hasCookie && !pairs.empty() && !HasControlCharacter(pairs))
        lines.push_back("Cookie: " + pairs);
    return lines;
}

bool ParseExtractorJson(std::string_view json, ExtractedVideo* video) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    const QJsonObject root = document.object();
    video->title = Text(root, "title");
    // yt-dlp numbers the videos it finds in a page's <video> elements even when there is one.
    const std::string numbered = " (1)";
    if (Text(root, "extractor_key") == "HTML5MediaEmbed" && video->title.size() > numbered.size() &&
        video->title.compare(video->title.size() - numbered.size(), numbered.size(), numbered) == 0)
        video->title.erase(video->title.size() - numbered.size());
    video->formats.clear();
    const QJsonArray formats = root.value(QLatin1String("formats")).toArray();
    for (const QJsonValue& value : formats)
        if (value.isObject()) video->formats.push_back(FormatFrom(value.toObject()));
    if (formats.isEmpty() && !Text(root, "url").empty()) video->formats.push_back(FormatFrom(root));
    return true;
}
