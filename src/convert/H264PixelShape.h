// Whether an H.264 stream's pictures have square pixels, as its sequence parameter set says.
// MP4 files carry that set in the sample entry's avcC box; reading it spares starting the probe.
#pragma once

#include <cstddef>
#include <optional>

// The body of an avcC box (the decoder configuration record). True for square pixels or an
// unstated shape (the encoder takes that as square), false for any other, and nothing when the
// record or its first parameter set cannot be read.
std::optional<bool> H264SquarePixels(const unsigned char* record, std::size_t size);
