// The checks an extractor release must pass before anything of it runs: the signature over its
// sums file, the sums file's line for the copy, and the copy's own hash.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// gpgv ends a check that takes longer than this.
inline constexpr int SignatureCheckTimeLimitMs = 10000;

enum class SignatureCheck {
    Good,       // gpgv found a good signature by a key of the keyring
    Bad,        // no good signature: another key, a damaged or missing signature, no keyring
    NoVerifier, // gpgv could not be started
    Cancelled,  // the cancel flag ended it
};

// Runs gpgv over signedFile with its detached signature against keyring (a binary keyring, as
// gpg --export writes it). workFolder is a private folder gpgv may use as its home, so that no
// user configuration takes part.
SignatureCheck CheckDetachedSignature(const std::string& keyring, const std::string& signature,
                                      const std::string& signedFile, const std::string& workFolder,
                                      const std::atomic<std::uint8_t>* cancel = nullptr);

// The SHA-256 (64 lower-case hex digits) that a sums file ("<hex>  <name>" or "<hex> *<name>"
// per line) gives for exactly fileName; empty when no well-formed line names it.
std::string SumsLineFor(std::string_view sums, std::string_view fileName);

// The SHA-256 of a file's bytes in lower-case hex; empty when it cannot be read.
std::string FileSha256(const std::string& path);
