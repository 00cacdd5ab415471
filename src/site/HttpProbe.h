// Asking a server what an address answers with, without fetching the body.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Longest wait for the answer's headers.
inline constexpr long HttpProbeTimeoutMs = 15000;

// The Content-Type of the final answer to a GET of url (redirects followed), empty when there
// is none or the address cannot be opened; the body is not read. cancelSource (may be null)
// stops the wait.
std::string HttpContentType(const char* url, const char* agent,
                            const std::atomic<std::uint8_t>* cancelSource = nullptr);
