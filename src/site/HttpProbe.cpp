/*
 * Fetches only the headers of a GET with libcurl and returns the final answer's Content-Type. The
 * write callback refuses the first body byte, so curl_easy_perform stops with CURLE_WRITE_ERROR as
 * soon as the headers are in, and that code is treated like success. When a cancel flag is given,
 * the transfer-info callback polls it and aborts the transfer by returning nonzero.
 */
#include "site/HttpProbe.h"

#include <curl/curl.h>

#include <memory>

#include "site/Http.h"

namespace {

// Lets unique_ptr release the easy handle on every return path, the early empty results included.
struct EasyCleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};

// The first byte of the body means the headers are complete: stop there.
std::size_t StopAtBody(char*, std::size_t, std::size_t, void*) {
    // Taking fewer bytes than offered (here 0) makes libcurl abort with CURLE_WRITE_ERROR; an
    // empty body never calls this, so it ends with CURLE_OK.
    return 0;
}

int StopWhenCancelled(void* source, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<std::uint8_t>*>(source)->load() != 0 ? 1 : 0;
}

} // namespace

std::string HttpContentType(const char* url, const char* agent,
                            const std::atomic<std::uint8_t>* cancelSource) {
    std::unique_ptr<CURL, EasyCleanup> handle(curl_easy_init());
    if (!handle) return {};
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url);
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, HttpMaxRedirects);
    // Only http and https are allowed, both for the first request and for every redirect target.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, HttpConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, HttpProbeTimeoutMs);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &StopAtBody);
    if (cancelSource != nullptr) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA,
                         const_cast<std::atomic<std::uint8_t>*>(cancelSource));
        // Progress callbacks are off by default; without this the cancel flag would never be read.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(h);
    // Stopped at the body on purpose, or a body that was empty: the headers are in either way.
    if (code != CURLE_OK && code != CURLE_WRITE_ERROR) return {};
    const char* type = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || type == nullptr)
        return {};
    return type;
}
