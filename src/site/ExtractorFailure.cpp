/*
 * Puts an extractor error line into plain words. The line is lower-cased and searched for known
 * phrases, group by group in a fixed order, and the first group that matches decides the message.
 * MentionsMissingJsRuntime runs the same kind of phrase search on every error-stream line. Its
 * result reaches PlainExtractorReason through the context's lacksJsRuntime flag.
 */
#include "site/ExtractorFailure.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace {

// Each byte goes through unsigned char, so bytes above 127 reach tolower without undefined
// behaviour. All phrases below are lower case, so matching ignores case.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// This is a plain substring search, so "sign in" also matches inside "sign in to confirm your
// age".
bool HasAny(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&text](const char* word) { return text.find(word) != std::string::npos; });
}

// When cookies were passed, the advice names that browser, because signing in there changes the
// cookies the extractor gets.
std::string CookiesAdvice(const ExtractorFailureContext& context) {
    if (context.cookiesBrowser.empty())
        return "choose the browser you are signed in with under Options > Cookies from";
    return "sign in with " + context.cookiesBrowser +
           ", whose cookies were used, or choose another browser under Options > Cookies from";
}

} // namespace

// A line needs both a runtime mention and a word of lack. "js runtime not found" matches, but
// "using js runtime deno" does not.
bool MentionsMissingJsRuntime(std::string_view line) {
    const std::string text = Lowered(line);
    return HasAny(text, {"javascript runtime", "js runtime", "--js-runtimes"}) &&
           HasAny(text, {"no supported", "not found", "could not be found", "no javascript",
                         "no js", "install", "missing", "without"});
}

std::string PlainExtractorReason(std::string_view errorLine,
                                 const ExtractorFailureContext& context) {
    const std::string text = Lowered(errorLine);
    // Order matters. A bot check that also says "sign in" is reported as a bot check, because the
    // sign-in group comes later.
    if (HasAny(text, {"not a bot", "not a robot", "captcha"}))
        return "the site asks whether you are a bot: " + CookiesAdvice(context);
    if (HasAny(text, {"http error 429", "too many requests"}))
        return "the site refuses too many requests: wait an hour and try again";
    if (HasAny(text, {"in your country", "geo restrict", "geo-restrict", "from your location"}))
        return "the video is not offered in your country";
    // This group comes before the sign-in group, so "video unavailable. sign in to view" is
    // reported as unavailable.
    if (HasAny(text,
               {"private video", "video is private", "video unavailable", "video is unavailable",
                "has been removed", "no longer available", "does not exist", "http error 404"}))
        return "the video is unavailable or private";
    if (HasAny(text, {"sign in to confirm your age", "age-restricted", "age restricted",
                      "inappropriate for some users", "sign in", "log in", "login required",
                      "registered users", "members-only", "join this channel",
                      "requires authentication", "use --cookies"}))
        return "the site wants a signed-in user or an age check: " + CookiesAdvice(context);
    if (HasAny(text, {"unsupported url"}))
        return "the address is no video page that the extractor knows";
    // The flag from earlier warnings counts even when the last line names no runtime, but only
    // after every group above has failed to match.
    if (context.lacksJsRuntime || HasAny(text, {"n challenge", "signature extraction failed",
                                                "javascript runtime", "js runtime"}))
        return "the site needs a JavaScript runtime beside the extractor: install deno 2 or newer "
               "(npm install -g deno) or node 20 or newer";
    if (HasAny(text, {"requested format is not available", "no video formats found"}))
        return "the format asked for is not available: try another preset";
    // These phrases are those of the extractor's own advice to report or update.
    if (HasAny(text, {"report this issue", "please report", "yt-dlp -u", "latest version"}))
        return "the site changed: update the extractor (Help > Update the Extractor)";
    // A line that no group matches falls back to the advice to update.
    return "the extractor could not read the page: update the extractor (Help > Update the "
           "Extractor)";
}
