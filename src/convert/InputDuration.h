// How long the encoder's input plays, for the conversion's percentage: read from the container's
// header where that is cheap, else asked of the encoder's companion probe.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A probe that has not answered by then is ended; the conversion shows no percentage.
inline constexpr std::chrono::milliseconds ProbeTimeLimit{10000};

// Microseconds, or -1 when unknown. Only a regular file is looked at (a FIFO's bytes belong to
// the encoder). The probe runs only when the header tells nothing; while it runs its pid is in
// *pid (when given) and a set *cancel ends it.
std::int64_t InputDurationUs(const char* encoderPath, const char* inputPath,
                             const std::atomic<std::uint8_t>* cancel = nullptr,
                             std::atomic<int>* pid = nullptr);

// The probe next to the encoder: the same folder's probe when the encoder path names a folder
// and that probe is an executable file there, else the probe's name alone (looked up on PATH).
std::string ProbePathFor(const char* encoderPath);

// The probe's argument vector that prints the container's duration in seconds and nothing else.
std::vector<std::string> ProbeArguments(const std::string& probePath, const char* inputPath);

// The probe's answer ("10.000000") in microseconds; -1 for "N/A", a negative or an unreadable
// answer.
std::int64_t ParseProbeSeconds(std::string_view text);
