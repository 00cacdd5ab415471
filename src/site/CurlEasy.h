// The libcurl handles every request of the program is made with: one setup (agent, http and https
// only, redirect limit, no signals), shared by the file transfer and the segment transfer.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

struct EasyCleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct MultiCleanup {
    void operator()(CURLM* multi) const noexcept { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;

// A request's extra headers in libcurl's list.
class HeaderList {
public:
    explicit HeaderList(const std::vector<std::string>& headers);
    ~HeaderList();
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

// A new handle with the program's rules for any request: the agent, no signals, redirects
// followed up to HttpMaxRedirects, http and https only (also after a redirect). Empty when
// libcurl cannot make one.
EasyHandle NewEasyHandle(const char* agent);
