#include "site/CurlEasy.h"

#include <mutex>

#include "site/Http.h"

namespace {
constexpr long HttpReceiveBufferSize = 256 * 1024;
} // namespace

HeaderList::HeaderList(const std::vector<std::string>& headers) {
    for (const std::string& header : headers) {
        curl_slist* longer = curl_slist_append(list_, header.c_str());
        if (longer == nullptr) break;
        list_ = longer;
    }
}

HeaderList::~HeaderList() {
    curl_slist_free_all(list_);
}

EasyHandle NewEasyHandle(const char* agent) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    EasyHandle handle(curl_easy_init());
    if (!handle) return handle;
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent);
    // Worker threads must never be hit by the resolver's alarm signal.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, HttpMaxRedirects);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A proxy tunnel's own answer must not pass for the response headers.
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Fewer, larger reads from the socket; the body is cut into chunks of our own anyway.
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, HttpReceiveBufferSize);
    // A name lookup still running in the resolver's thread is left to end on its own instead of
    // being waited for, so that a Stop or the shutdown never waits for a slow name server.
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
    return handle;
}
