// The live progress line that vidferry-cli keeps on a terminal.
#pragma once

#include <string>

struct VideoEntry;

// "[ended/total] NAME: STATUS, SPEED - TIME left": the entry's status as the window's Status
// cell reads ("Downloading  1234 KB - 31%", "Converting 45%") with the speed and time left of its
// tooltip, behind how many of all items have ended. name: the entry's title, else its source.
std::string ProgressText(const VideoEntry* entry, int ended, int total);
