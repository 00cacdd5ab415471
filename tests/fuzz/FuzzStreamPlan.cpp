#include <cstdint>
#include <string>
#include <string_view>

#include "site/StreamPlan.h"

namespace {

bool CaseLessHttp(const std::string& url) {
    std::string head = url.substr(0, 8);
    for (char& c : head) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// A plan of files fetches only http(s) addresses, a pair is a picture and a sound, and a list
// holds no more items than the limit, none of them a list.
void Check(const StreamPlan& plan, bool item) {
    switch (plan.kind) {
    case PlanKind::OneFile:
    case PlanKind::Pair:
        if (plan.streams.size() != (plan.kind == PlanKind::Pair ? 2u : 1u)) __builtin_trap();
        for (const PlannedStream& stream : plan.streams)
            if (!CaseLessHttp(stream.url)) __builtin_trap();
        break;
    case PlanKind::Segmented:
        if (plan.streams.empty() || plan.streams.size() > 2) __builtin_trap();
        break;
    case PlanKind::Later:
        if (!item || !CaseLessHttp(plan.url)) __builtin_trap();
        break;
    case PlanKind::List:
        if (item || plan.items.empty() || plan.items.size() > PlanListLimit ||
            plan.itemCount < plan.items.size())
            __builtin_trap();
        for (const StreamPlan& entry : plan.items) Check(entry, true);
        break;
    case PlanKind::NoStream:
        if (plan.reason.empty() || !plan.streams.empty()) __builtin_trap();
        break;
    }
}

} // namespace

// Any page may make the extractor answer anything: the reader and the plan maker stay sound.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ExtractedVideo video;
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    if (!ParseExtractorJson(json, &video)) return 0;
    Check(MakeStreamPlan(video, "https://site.example/list"), false);
    return 0;
}
