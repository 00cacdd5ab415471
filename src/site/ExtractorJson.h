// Reading the one JSON document the extractor prints for an address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "site/StreamChoice.h"

struct ExtractedVideo {
    std::string title;
    // Worst first, as the extractor ranks them. A document without a list of formats yields its
    // own top-level stream as the only one.
    std::vector<StreamFormat> formats;
};

// False when json is not an object (damaged, cut off, empty).
bool ParseExtractorJson(std::string_view json, ExtractedVideo* video);

// The request headers a stream needs, as "Name: value" lines: the extractor's header object,
// then a Cookie header made of its cookie text ("a=1; Domain=x; Path=/; b=2" keeps a and b).
// Headers that would change the transfer itself (Accept-Encoding, Range, Content-Length, Host)
// and any name or value with a line break or another control character are left out.
std::vector<std::string> StreamRequestHeaders(
    const std::vector<std::pair<std::string, std::string>>& headers, const std::string& cookies);
