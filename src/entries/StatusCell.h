// What the Status cell shows: its text, how far its bar is filled, and its tooltip.
#pragma once

#include "entries/VideoEntry.h"

inline constexpr int StatusBarFull = 1000;

// The Status cell's text, cut to size - 1 characters: the status text, then what the user would
// otherwise have to hover for. A run that is moving adds its speed and time left (the tooltip's
// text: "Downloading  4882 KB - 50% - 1234 KB/s - 0:04 left"); an entry that ended badly adds
// the short reason ("Cancelled (not found): the page holds no video"). Nothing once the program
// is closing.
void StatusCellText(char* buffer, int size, const VideoEntry* entry, bool appClosing);

// The bar behind the Status text, 0 to StatusBarFull, for a transfer whose length is known and a
// conversion whose input's duration is known; -1 when the cell has no bar (and always once the
// program is closing).
int StatusBarFill(const VideoEntry* entry, bool appClosing);

// The Status cell's tooltip, cut to size - 1 characters: for a transfer with counts its average
// speed, and the time left when its length is known ("1234 KB/s - 1:05 left"); for a conversion
// with a known duration how many times faster than it plays the input is converted, and the time
// left ("2.5x - 0:07 left"). Empty when the entry has nothing to tell (and once the program is
// closing). Returns the length written.
int StatusTipText(char* buffer, int size, const VideoEntry* entry, bool appClosing);

// The parts of the tooltip, for the tests: a rate in bytes per second ("512 B/s", "1234 KB/s")
// and a duration in whole seconds ("0:07", "12:30", "1:02:05").
void FormatRate(char* buffer, int size, std::int64_t bytesPerSecond);
void FormatDuration(char* buffer, int size, std::int64_t seconds);
