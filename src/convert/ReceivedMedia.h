// How much media a downloaded stream holds, against what is known of its length: a transfer that
// ended by a closed connection (no Content-Length) may have been cut anywhere.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// Microseconds up to the end of the file's last packet, as the encoder's companion probe reads
// the packets; -1 when unknown (not a regular file, nothing readable, no probe).
std::int64_t ReceivedMediaUs(const char* encoderPath, const char* path,
                             const std::atomic<std::uint8_t>* cancel = nullptr,
                             std::atomic<int>* pid = nullptr);

// Under this share of the known length a stream counts as cut (a whole stream's last packet may
// end a little before its declared length).
inline constexpr double WholeStreamShare = 0.98;

// The reason for a stream clearly shorter than expectedUs ("The stream ended early: 3 of 6
// seconds"); empty when it is whole or when either length is unknown (-1 or 0).
std::string StreamCutReason(std::int64_t receivedUs, std::int64_t expectedUs);

// One line of the probe's packet listing ("pts_time,duration_time"): where the packet ends, in
// microseconds; -1 when the line tells no time.
std::int64_t PacketEndUs(std::string_view line);
