/*
 * Turns a typed or pasted address into an http or https address. NormaliseAddress trims it, picks
 * or adds the scheme and refuses blanks and control bytes inside. It then has HasUsableHost check
 * the part after the scheme, and checks that the result fits out with its terminator.
 */
#include "site/Address.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Only text is lowercased, so every prefix passed in must already be lowercase.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The host (with its port) between the scheme and the first '/', '?' or '#', after any
// user information: it must not be empty, and a port holds digits only.
bool HasUsableHost(std::string_view afterScheme) {
    std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    std::string_view host = authority;
    // A colon before the last ']' lies inside a bracketed IPv6 host: "[::1]" has no port while
    // "[::1]:8080" has port 8080. An empty port, as in "host:", passes.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        const std::string_view port = authority.substr(colon + 1);
        for (const char c : port)
            if (c < '0' || c > '9') return false;
        host = authority.substr(0, colon);
    }
    return !host.empty();
}

} // namespace

bool NormaliseAddress(const char* typed, char* out, int size) {
    if (size <= 0) return false;
    out[0] = '\0';
    std::string_view text = typed != nullptr ? typed : "";
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

    std::string address;
    std::size_t schemeEnd;
    if (StartsWithNoCase(text, "http://")) {
        schemeEnd = 7;
    } else if (StartsWithNoCase(text, "https://")) {
        schemeEnd = 8;
    } else if (text.find("://") != std::string_view::npos) {
        return false;
    } else {
        address = "https://";
        schemeEnd = address.size();
    }
    address += text;
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    if (!HasUsableHost(std::string_view(address).substr(schemeEnd))) return false;
    if (address.size() >= static_cast<std::size_t>(size)) return false;
    std::memcpy(out, address.c_str(), address.size() + 1);
    return true;
}
