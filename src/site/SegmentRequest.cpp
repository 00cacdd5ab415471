/*
 * Wraps one reusable libcurl easy handle. The constructor points the body callback, its user data
 * and the error buffer at this object. prepare resets the per-request state before each use,
 * onBody gathers the body under a size cap, and judge turns the finished result into success or a
 * reason. The handle holds this pointer, so the object has to stay at its address while the handle
 * is in use.
 */
#include "site/SegmentRequest.h"

#include <cstdio>

SegmentRequest::SegmentRequest(const char* agent) : handle_(NewEasyHandle(agent)) {
    if (!handle_) return;
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, &SegmentRequest::onBody);
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle_.get(), CURLOPT_ERRORBUFFER, error_);
    // PRIVATE lets the easy handle lead back to this request.
    curl_easy_setopt(handle_.get(), CURLOPT_PRIVATE, this);
}

void SegmentRequest::prepare(const std::string& url, std::int64_t first, std::int64_t last,
                             curl_slist* headers, std::int64_t limit, long stallLimitMs) {
    CURL* h = handle_.get();
    body_.clear();
    // Cleared so that judge does not report a message left by an earlier request.
    error_[0] = '\0';
    tooLarge_ = false;
    first_ = first;
    last_ = last;
    limit_ = limit;
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    if (first >= 0) {
        std::snprintf(range_, sizeof range_, "%lld-%lld", static_cast<long long>(first),
                      static_cast<long long>(last));
        curl_easy_setopt(h, CURLOPT_RANGE, range_);
    } else {
        // A null range clears any range set by an earlier request on this reused handle.
        curl_easy_setopt(h, CURLOPT_RANGE, nullptr);
    }
    if (stallLimitMs > 0) {
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, stallLimitMs);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // LOW_SPEED_TIME is in whole seconds and is rounded up: 2500 ms gives 3 s, and so does
        // 2000 ms.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallLimitMs / 1000 + 1);
    }
}

std::size_t SegmentRequest::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<SegmentRequest*>(self);
    const std::size_t length = size * count;
    // Returning less than length makes libcurl abort with a write error; tooLarge_ lets judge
    // report the size instead.
    if (request->received() + static_cast<std::int64_t>(length) > request->limit_) {
        request->tooLarge_ = true;
        return 0;
    }
    request->body_.append(data, length);
    return length;
}

bool SegmentRequest::judge(CURLcode code, std::string* why, long* httpStatus) {
    *httpStatus = 0;
    if (tooLarge_) {
        *why = "it is larger than " + std::to_string(limit_ / (1024 * 1024)) + " MiB";
        return false;
    }
    if (code != CURLE_OK) {
        *why = error_[0] != '\0' ? error_ : curl_easy_strerror(code);
        return false;
    }
    long status = 0;
    curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) {
        *httpStatus = status;
        *why = "HTTP " + std::to_string(status);
        return false;
    }
    // Without a range, any 2xx body is the whole answer.
    if (first_ < 0) return true;
    const std::int64_t wanted = last_ - first_ + 1;
    // A server that ignores ranges sends the whole file: the range is cut out of it.
    if (status != 206 && received() > last_) {
        // The whole file is longer than last_, so the range lies inside it: with first 100, last
        // 199 and a 1000-byte body, bytes 100 to 199 are kept.
        body_.erase(0, static_cast<std::size_t>(first_));
        body_.resize(static_cast<std::size_t>(wanted));
        return true;
    }
    // A 206 must carry exactly the range's length. Anything else, such as a 200 whose body is no
    // longer than last_, fails with the byte counts.
    if (status == 206 && received() == wanted) return true;
    *why = "the server sent " + std::to_string(received()) + " bytes instead of " +
           std::to_string(wanted);
    return false;
}
