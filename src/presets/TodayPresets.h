// What today's presets (ids from 100) ask of the picture and the sound; the classic 24 have no
// row here and always encode as their own row says.
#pragma once

enum class TodayPicture {
    None,   // sound alone
    H264,   // H.264 in MP4
    Vp9,    // VP9 in WebM
    AsItIs, // every picture stream copied
};

enum class TodaySound {
    Aac,
    Opus,
    Mp3,
    Flac,
    AsItIs, // every sound stream copied
};

struct TodayPreset {
    int id;
    TodayPicture picture;
    int maxHeight; // lines; 0 keeps the source's own height
    TodaySound sound;
    int soundKbps; // 0 for a lossless or copied sound
};

// The row of today's preset with this id; nullptr for a classic preset or an unknown id.
const TodayPreset* FindTodayPreset(int id);
