// One request of the segment transfer: a piece, a key or a playlist fetched into memory over a
// handle of the program's usual setup, and judged when it ends.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <string>

#include "site/CurlEasy.h"

class SegmentRequest {
public:
    // Empty (ok() false) when libcurl cannot make a handle.
    explicit SegmentRequest(const char* agent);
    SegmentRequest(const SegmentRequest&) = delete;
    SegmentRequest& operator=(const SegmentRequest&) = delete;

    bool ok() const { return handle_ != nullptr; }
    CURL* handle() const { return handle_.get(); }

    // Prepares the handle for url (its bytes first..last when first >= 0), with headers (kept
    // by the caller until the request ends); a body beyond limit bytes fails it. Nothing arrived
    // for stallLimitMs (0: no limit) fails it too.
    void prepare(const std::string& url, std::int64_t first, std::int64_t last, curl_slist* headers,
                 std::int64_t limit, long stallLimitMs);

    // After libcurl's result for the request: true when the body is the whole answer (the range's
    // bytes when one was asked); else false with why (a line) and the HTTP status when the
    // server refused.
    bool judge(CURLcode code, std::string* why, long* httpStatus);

    std::string& body() { return body_; }
    std::int64_t received() const { return static_cast<std::int64_t>(body_.size()); }

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);

    EasyHandle handle_;
    std::string body_;
    std::int64_t first_ = -1;
    std::int64_t last_ = -1;
    std::int64_t limit_ = 0;
    bool tooLarge_ = false;
    char range_[48] = {};
    char error_[CURL_ERROR_SIZE] = {};
};
