/*
 * Both outputs come from one list of pieces built from the preset's table entry, each marked as a
 * path or as option text. BuildEncoderCommand joins the pieces into a single line, quoting the
 * paths and cutting it to the buffer. BuildEncoderArguments keeps each path whole and splits
 * option text on blanks. Both share the list, so the text and the vector always hold the same
 * options in the same order.
 */
#include "convert/EncoderCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "presets/Presets.h"

namespace {

// One piece of the command: a path (quoted in the text form, never split) or option text.
struct CommandPiece {
    std::string text;
    bool isPath;
};

bool HasText(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// Formats take up to two %ld values, b being 0 when unused; 64 bytes hold the longest, "-s " with
// two 64-bit numbers.
std::string Format(const char* format, long a, long b = 0) {
    char piece[64];
    std::snprintf(piece, sizeof piece, format, a, b);
    return piece;
}

std::vector<CommandPiece> CommandPieces(const char* encoderPath, const char* inputPath,
                                        const char* outputPath, int presetId) {
    const OutputPreset& preset = PresetTable[PresetIndexById(presetId)];
    std::vector<CommandPiece> pieces;
    pieces.push_back({encoderPath, true});
    pieces.push_back({"-y", false});
    pieces.push_back({"-i", false});
    pieces.push_back({inputPath, true});
    if (HasText(preset.extraOptions)) pieces.push_back({preset.extraOptions, false});
    if (HasText(preset.videoCodec))
        pieces.push_back({std::string("-vcodec ") + preset.videoCodec, false});
    if (HasText(preset.audioCodec))
        pieces.push_back({std::string("-acodec ") + preset.audioCodec, false});
    if (HasText(preset.format)) pieces.push_back({std::string("-f ") + preset.format, false});
    // -1 marks a field as unset; a size needs both width and height.
    if (preset.width != -1 && preset.height != -1) {
        pieces.push_back({Format("-s %ldx%ld", preset.width, preset.height), false});
    }
    if (preset.frameRate != -1) {
        // The rate is written as a fraction over 1001: a frameRate of 30 gives "-r 30000/1001",
        // about 29.97 frames per second.
        pieces.push_back({Format("-r %ld/1001", long{preset.frameRate} * 1000), false});
    }
    // The "kb" unit is what TranslateEncoderArguments rewrites to "-b:v 800k" form.
    if (preset.videoKbps != -1) pieces.push_back({Format("-b %ldkb", preset.videoKbps), false});
    if (preset.audioKbps != -1) pieces.push_back({Format("-ab %ldkb", preset.audioKbps), false});
    if (preset.channels != -1) pieces.push_back({Format("-ac %ld", preset.channels), false});
    if (preset.sampleRate != -1) pieces.push_back({Format("-ar %ld", preset.sampleRate), false});
    pieces.push_back({outputPath, true});
    return pieces;
}

} // namespace

void BuildEncoderCommand(char* out, const char* encoderPath, const char* inputPath,
                         const char* outputPath, int presetId) {
    std::string command;
    for (const CommandPiece& piece : CommandPieces(encoderPath, inputPath, outputPath, presetId)) {
        if (!command.empty()) command += ' ';
        if (piece.isPath)
            command += '"' + piece.text + '"';
        else
            command += piece.text;
    }
    // One byte is kept for the terminator, so a command longer than 2049 characters is cut, even
    // in the middle of a path.
    const std::size_t length =
        std::min(command.size(), static_cast<std::size_t>(EncoderCommandBufferSize - 1));
    std::memcpy(out, command.data(), length);
    out[length] = '\0';
}

std::vector<std::string> BuildEncoderArguments(const char* encoderPath, const char* inputPath,
                                               const char* outputPath, int presetId) {
    std::vector<std::string> arguments;
    for (CommandPiece& piece : CommandPieces(encoderPath, inputPath, outputPath, presetId)) {
        if (piece.isPath) {
            // The pieces are a temporary, so the path can be moved out.
            arguments.push_back(std::move(piece.text));
            continue;
        }
        // One piece may hold several options; runs of blanks give no empty arguments, e.g. "-g
        // 12" gives "-g" and "12".
        std::size_t start = 0;
        while (start < piece.text.size()) {
            const std::size_t blank = piece.text.find_first_of(" \t", start);
            const std::size_t end = blank == std::string::npos ? piece.text.size() : blank;
            if (end > start) arguments.push_back(piece.text.substr(start, end - start));
            start = end + 1;
        }
    }
    return arguments;
}
