// Decrypting an HLS segment (AES-128 in CBC mode with PKCS#7 padding) through OpenSSL.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Replaces data with its clear text. False (data unchanged) when it cannot be decrypted: its
// length is no whole number of blocks, or its padding is damaged (a wrong key).
bool DecryptSegment(std::string* data, const std::array<std::uint8_t, 16>& key,
                    const std::array<std::uint8_t, 16>& iv);
