// The streams of an MP4/MOV file as its own header describes them: what the probe would say, read
// without starting it, for the files today's sites serve most.
#pragma once

#include "convert/InputStreams.h"
#include "convert/MediaDuration.h"

// known is true only when every picture and sound track was described as the probe describes it:
// a codec named here, and for pictures the size, pixel shape and average frame rate. Anything
// else (another container, a fragmented file without sample tables, a codec not named here, an
// MP3 track whose rate only the probe measures) gives known == false, and the probe decides.
InputStreams Mp4InputStreams(const ReadAt& read);
