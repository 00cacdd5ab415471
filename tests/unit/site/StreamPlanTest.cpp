// The plan made from an extractor's answer: one table of answer shapes, then the lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/StreamPlan.h"

namespace {

const std::string Address = "https://site.example/watch/1";

// A parse failure is reported but the plan is still made from whatever video holds, so a single
// bad row does not stop the table.
StreamPlan Plan(const std::string& json, const std::string& address = Address) {
    ExtractedVideo video;
    EXPECT_TRUE(ParseExtractorJson(json, &video)) << json;
    return MakeStreamPlan(video, address);
}

// Picture only, sound only, both, in yt-dlp's words.
const std::string Picture =
    R"({"format_id":"137","url":"https://cdn.example/v.mp4?expire=1700000000&x=1",
        "protocol":"https","ext":"mp4","vcodec":"avc1.640028","acodec":"none","height":1080,
        "filesize":5000000,"downloader_options":{"http_chunk_size":10485760},
        "http_headers":{"User-Agent":"UA/1","Referer":"https://site.example/"}})";
// abr 129.5 and the absent height and filesize give a sound-only stream whose later fields
// default.
const std::string Sound =
    R"({"format_id":"140","url":"https://cdn.example/a.m4a","protocol":"https","ext":"m4a",
        "vcodec":"none","acodec":"mp4a.40.2","abr":129.5})";
const std::string Both =
    R"({"format_id":"18","url":"http://cdn.example/b.mp4","protocol":"http","ext":"mp4",
        "vcodec":"avc1","acodec":"mp4a","height":360})";
// manifest_url differs from url. The plan test reads only the format id and the kind.
const std::string Hls =
    R"({"format_id":"hls-720","url":"https://cdn.example/720.m3u8","protocol":"m3u8_native",
        "manifest_url":"https://cdn.example/master.m3u8","vcodec":"avc1","acodec":"mp4a"})";
const std::string Dash =
    R"({"format_id":"dash-a","url":"https://cdn.example/a.mpd","protocol":"http_dash_segments",
        "fragment_base_url":"https://cdn.example/a/","vcodec":"none","acodec":"opus",
        "fragments":[{"path":"seg-1.m4s","duration":4.0},{"url":"https://cdn.example/a/2.m4s"}]})";

// A video's answer: the formats it lists, then what yt-dlp chose (fields of the one format
// merged into the document, or two parts).
std::string Video(const std::string& formats, const std::string& chosen) {
    // An empty chosen leaves the document with formats only, the "no choice" shape.
    return R"({"id":"vid","title":"A Video","formats":[)" + formats + "]" +
           (chosen.empty() ? "" : "," + chosen) + "}";
}
// Strips the outer braces so a format's fields become top-level fields of the video, as when one
// format was chosen.
std::string Merged(const std::string& format) {
    return format.substr(1, format.size() - 2);
}
// The order of a and b is kept as given. The table passes sound before picture to show the plan
// reorders.
std::string Parts(const std::string& a, const std::string& b) {
    return R"("requested_formats":[)" + a + "," + b + "]";
}

struct ShapeRow {
    const char* name;
    std::string json;
    PlanKind kind;
    std::vector<std::string> formatIds; // the streams to fetch, in order
    bool soundOnly;
    std::string reason;
};

// A function-local static builds the rows once, after the string constants above are initialised.
const std::vector<ShapeRow>& ShapeTable() {
    // With no choice the last listed format (Sound, "140") is taken as best ranked, which makes
    // the plan sound only. A pair with one ftp part refuses the whole plan.
    static const std::vector<ShapeRow> rows = {
        {"one file, as yt-dlp merges it into the document", Video(Both + "," + Picture,
         Merged(Both)), PlanKind::OneFile, {"18"}, false, ""},
        {"picture and sound apart: picture first", Video(Picture + "," + Sound,
         Parts(Sound, Picture)), PlanKind::Pair, {"137", "140"}, false, ""},
        {"sound only", Video(Sound, Merged(Sound)), PlanKind::OneFile, {"140"}, true, ""},
        {"no choice: yt-dlp's best ranked, the last", Video(Both + "," + Sound, ""),
         PlanKind::OneFile, {"140"}, true, ""},
        {"HLS", Video(Hls, Merged(Hls)), PlanKind::Segmented, {"hls-720"}, false, ""},
        {"HLS picture with DASH sound", Video(Hls + "," + Dash, Parts(Hls, Dash)),
         PlanKind::Segmented, {"hls-720", "dash-a"}, false, ""},
        {"a live stream", R"({"id":"live","is_live":true,"formats":[)" + Hls + "]," +
         Merged(Hls) + "}", PlanKind::NoStream, {}, false, LiveStreamReason},
        {"nothing at all", R"({"title":"Empty"})", PlanKind::NoStream, {}, false,
         "the extractor found no stream"},
        {"ftp address", Video(R"({"url":"ftp://x/a.mp4","protocol":"ftp"})", ""),
         PlanKind::NoStream, {}, false, "the stream's address is not http(s)"},
        {"file address", Video("", R"("url":"file:///etc/passwd","protocol":"https")"),
         PlanKind::NoStream, {}, false, "the stream's address is not http(s)"},
        {"http address, other protocol", Video("", R"("url":"https://x/a","protocol":"rtmp")"),
         PlanKind::NoStream, {}, false, "the stream's protocol (rtmp) is not supported"},
        {"a pair with one bad part", Video("", Parts(Picture,
         R"({"url":"ftp://x/a.m4a","vcodec":"none","acodec":"aac"})")), PlanKind::NoStream, {},
         false, "the stream's address is not http(s)"},
    };
    return rows;
}

TEST(StreamPlan, ShapesOfAnswers) {
    for (const ShapeRow& row : ShapeTable()) {
        SCOPED_TRACE(row.name);
        const StreamPlan plan = Plan(row.json);
        EXPECT_EQ(plan.kind, row.kind);
        std::vector<std::string> ids;
        for (const PlannedStream& stream : plan.streams) ids.push_back(stream.formatId);
        // The fetched ids are compared only for plans that have streams. A refused plan is checked
        // by kind and reason alone.
        if (plan.kind != PlanKind::NoStream) {
            EXPECT_EQ(ids, row.formatIds);
        }
        EXPECT_EQ(plan.soundOnly, row.soundOnly);
        EXPECT_EQ(plan.reason, row.reason);
    }
}

TEST(StreamPlan, AStreamCarriesWhatItsRequestsNeed) {
    const StreamPlan plan = Plan(Video(Picture + "," + Sound, Parts(Picture, Sound)));
    ASSERT_EQ(plan.kind, PlanKind::Pair);
    const PlannedStream& picture = plan.streams[0];
    EXPECT_EQ(picture.url, "https://cdn.example/v.mp4?expire=1700000000&x=1");
    // Headers come out as "Name: value" with Referer before User-Agent, although the answer lists
    // User-Agent first.
    EXPECT_EQ(picture.headers,
              (std::vector<std::string>{"Referer: https://site.example/", "User-Agent: UA/1"}));
    // chunkBytes comes from downloader_options.http_chunk_size, and expiresAt from the address's
    // expire parameter.
    EXPECT_EQ(picture.chunkBytes, 10485760);
    EXPECT_EQ(picture.fileSize, 5000000);
    EXPECT_EQ(picture.expiresAt, 1700000000);
    EXPECT_TRUE(picture.picture);
    EXPECT_FALSE(picture.sound);
    const PlannedStream& sound = plan.streams[1];
    // The defaults for absent fields are 0 for chunk size, -1 for unknown file size, and 0 for no
    // expiry.
    EXPECT_EQ(sound.chunkBytes, 0);
    EXPECT_EQ(sound.fileSize, -1);
    EXPECT_EQ(sound.expiresAt, 0);
    EXPECT_EQ(plan.title, "A Video");
    EXPECT_EQ(plan.id, "vid");

    const StreamPlan dash = Plan(Video(Dash, Merged(Dash)));
    ASSERT_EQ(dash.streams.size(), 1u);
    EXPECT_EQ(dash.streams[0].fragmentBaseUrl, "https://cdn.example/a/");
    ASSERT_EQ(dash.streams[0].fragments.size(), 2u);
    EXPECT_EQ(dash.streams[0].fragments[0].path, "seg-1.m4s");
    EXPECT_DOUBLE_EQ(dash.streams[0].fragments[0].seconds, 4.0);
    EXPECT_EQ(dash.streams[0].fragments[1].url, "https://cdn.example/a/2.m4s");
    // A piece given as a byte range of its address (the end not counted, as yt-dlp says it).
    const StreamPlan ranged = Plan(Video("", R"("url":"https://cdn.example/v.mpd",
        "protocol":"http_dash_segments","fragments":[{"url":"https://cdn.example/v.mp4",
        "byte_range":{"start":100,"end":200}},{"url":"https://cdn.example/v.mp4",
        "byte_range":{"start":-5,"end":10}}])"));
    // byte_range's end is exclusive, so start 100 and end 200 become the inclusive range 100-199.
    ASSERT_EQ(ranged.streams.size(), 1u);
    ASSERT_EQ(ranged.streams[0].fragments.size(), 2u);
    EXPECT_EQ(ranged.streams[0].fragments[0].rangeFirst, 100);
    EXPECT_EQ(ranged.streams[0].fragments[0].rangeLast, 199);
    // A negative start drops the range, and -1 marks the fragment as the whole address.
    EXPECT_EQ(ranged.streams[0].fragments[1].rangeFirst, -1);
}

TEST(StreamPlan, ExpiryOfAnAddress) {
    // Both a query parameter and a path step "expire/<n>" are read. A longer name such as noexpire
    // and a non-numeric value both give 0.
    EXPECT_EQ(AddressExpiry("https://x/v?expire=1700000000&sig=1"), 1700000000);
    EXPECT_EQ(AddressExpiry("https://x/videoplayback/expire/1700000001/ei/x"), 1700000001);
    EXPECT_EQ(AddressExpiry("https://x/v?noexpire=1"), 0);
    EXPECT_EQ(AddressExpiry("https://x/v?expire=soon"), 0);
}

// Builds an unresolved entry of _type "url", which the list must keep as a Later item to be asked
// for on its own.
std::string FlatItem(const std::string& url, const std::string& id) {
    return R"({"_type":"url","url":")" + url + R"(","id":")" + id + R"(","title":"Item )" + id +
           R"("})";
}

TEST(StreamPlan, AListKeepsItsItemsInOrder) {
    const std::string complete = R"({"id":"c","title":"Complete",)" + Merged(Both) + "}";
    // The list's webpage_url ends in "/" while the "self" item does not, yet that item is still
    // recognised as the list itself.
    const StreamPlan plan = Plan(
        R"({"_type":"playlist","id":"pl","title":"List","webpage_url":")" + Address +
        R"(/","entries":[)" + FlatItem("https://site.example/watch/2", "2") + "," + complete + "," +
        FlatItem(Address, "self") + "," + FlatItem("ftp://site.example/x", "ftp") + "," +
        R"({"_type":"playlist","id":"inner","entries":[]})" + "]}");
    ASSERT_EQ(plan.kind, PlanKind::List);
    EXPECT_EQ(plan.title, "List");
    // itemCount counts refused items too, so all five entries appear in place and in order.
    EXPECT_EQ(plan.itemCount, 5u);
    ASSERT_EQ(plan.items.size(), 5u);
    EXPECT_EQ(plan.items[0].kind, PlanKind::Later);
    EXPECT_EQ(plan.items[0].url, "https://site.example/watch/2");
    EXPECT_EQ(plan.items[0].title, "Item 2");
    EXPECT_EQ(plan.items[1].kind, PlanKind::OneFile);
    EXPECT_EQ(plan.items[1].streams[0].formatId, "18");
    const struct {
        std::size_t at;
        const char* reason;
    } refused[] = {{2, "the item is the list itself"},
                   {3, "the item's address is not http(s)"},
                   {4, "the item is itself a list of videos"}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.at);
        EXPECT_EQ(plan.items[row.at].kind, PlanKind::NoStream);
        EXPECT_EQ(plan.items[row.at].reason, row.reason);
    }
    // FindPlanItem matches by id and returns a pointer into plan.items. An empty id finds nothing.
    EXPECT_EQ(FindPlanItem(plan, "c"), &plan.items[1]);
    EXPECT_EQ(FindPlanItem(plan, "missing"), nullptr);
    EXPECT_EQ(FindPlanItem(plan, ""), nullptr);

    EXPECT_EQ(Plan(R"({"_type":"playlist","entries":[]})").kind, PlanKind::NoStream);
    EXPECT_EQ(Plan(R"({"_type":"playlist","entries":[]})").reason, "the list holds no videos");
}

TEST(StreamPlan, AVeryLongListIsCutAtTheLimit) {
    std::string entries;
    const std::size_t count = 2500;
    for (std::size_t i = 0; i < count; ++i)
        entries += (i ? "," : "") + FlatItem("https://s.example/" + std::to_string(i),
                                             std::to_string(i));
    const StreamPlan plan = Plan(R"({"_type":"playlist","entries":[)" + entries + "]}");
    ASSERT_EQ(plan.kind, PlanKind::List);
    // The first items are kept in order. The last kept url is number 999, so the limit here keeps
    // 1000 of the 2500 items, while itemCount still reports all 2500.
    EXPECT_EQ(plan.items.size(), PlanListLimit);
    EXPECT_EQ(plan.itemCount, count);
    EXPECT_EQ(plan.items.back().url, "https://s.example/999");
}

} // namespace
