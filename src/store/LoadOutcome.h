// How much of a data file a load could use.
#pragma once

enum class LoadOutcome {
    NoFile,  // nothing at the path, or nothing a file could be read from (a folder, a FIFO)
    Whole,   // every field was read
    Damaged, // a file was there but not all of it could be read (another signature, cut short,
             // an impossible count)
};
