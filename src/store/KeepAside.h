// Keeping a data file that did not load whole, before the next save replaces it.
#pragma once

// Gives the file at path a second name beside it, "<path>.damaged" or, when that is taken,
// "<path>.damaged-2" up to "-99"; the file itself stays where it is until a save replaces it, and
// no existing file is overwritten. kept receives the new name (size bytes). 1 when kept.
int KeepDamagedFileAside(const char* path, char* kept, int size);
