// The duration of an input, read from its container's header where that is cheap (FLV metadata,
// an MP4/MOV movie header, a WAV header); the encoder's companion probe reads the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads up to size bytes at offset into buffer; returns how many it read (0 at the end).
using ReadAt = std::function<std::size_t(std::uint64_t offset, void* buffer, std::size_t size)>;

// Microseconds, or -1 when the container is none of the three or its header tells no usable
// duration. Damaged headers never read past what read() gives.
std::int64_t FlvDurationUs(const ReadAt& read);
std::int64_t Mp4DurationUs(const ReadAt& read);
std::int64_t WavDurationUs(const ReadAt& read);
// Whichever of the three the first bytes name.
std::int64_t ContainerDurationUs(const ReadAt& read);

// Calls use with a reader of path when it is a regular file; false for anything else (a FIFO is
// never read, since the bytes read would be lost to the encoder).
bool ReadRegularFile(const char* path, const std::function<void(const ReadAt&)>& use);

// The duration of a regular file at path; -1 for anything else.
std::int64_t FileContainerDurationUs(const char* path);
