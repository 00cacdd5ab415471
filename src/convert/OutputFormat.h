// Naming the output's container to the encoder: it guesses it from the output's extension, and a
// working name ends in a mark it knows nothing of.
#pragma once

#include <string>
#include <vector>

// The encoder's muxer for a preset's extension (without the dot), as the encoder itself would
// guess it from that extension; empty for an extension it is not known for.
std::string MuxerForExtension(const std::string& extension);

// arguments: an encoder's argument vector with the output path last. Unless an output option
// already names the container ("-f" after the last "-i"), puts "-f" and the muxer for the
// extension of finalName before the output path. Unchanged when the extension has no muxer.
void NameOutputContainer(std::vector<std::string>* arguments, const std::string& finalName);
