// Today's FFmpeg reads a few of our options differently from the encoder the command line was
// written for. This rewrites an argument vector from BuildEncoderArguments, just before the
// encoder starts, so that the installed FFmpeg does what the command means:
//   "-b"/"-ab" with a "kb" or "Mb" value   -> "-b:v"/"-b:a" with kilobits ("800kb" -> "800k");
//   "-acodec libfaac"                      -> "-acodec aac" (no libfaac encoder any more);
//   "-r" of an MPEG-1/2 video that the standard lacks -> the nearest rate it has;
//   a relative input or output path        -> "./" in front, so that a name starting with "-"
//                                             is not read as an option, nor "name:" as a protocol;
// everything else passes unchanged. The first argument after "-i" is the input path, the last
// argument is the output path.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> TranslateEncoderArguments(const std::vector<std::string>& arguments);

// A path as the encoder (or its probe) is given it: "./" in front of a relative one.
std::string EncoderPathArgument(const std::string& path);
