// Keeping a data file that did not load whole, before the next save replaces it.
#pragma once

// How many damaged copies of one file are kept; the oldest go first.
inline constexpr int KeptDamagedCopies = 10;

// Copies the file at path beside it as "<path>.damaged" or, when that is taken, "<path>.damaged-2"
// up to "-99"; the file itself stays where it is until a save replaces it, and no existing file
// is overwritten. Before it copies, the oldest copies (by modification time) are removed until
// fewer than KeptDamagedCopies remain, so a new damage is always kept. kept receives the copy's
// name (size bytes). 1 when kept.
int KeepDamagedFileAside(const char* path, char* kept, int size);
