// Addresses as people paste them: blanks around them, https, no scheme at all.
#pragma once

// Room for an address typed by the user (the add-entry dialog takes 2000 bytes).
inline constexpr int AddressBufferSize = 2002;

// Copies typed into out (size bytes) without the blanks around it; an address without a scheme
// gets "https://". True when the result is an http or https address with a host and no blank or
// control character in it, and fits; false otherwise (out is then empty).
bool NormaliseAddress(const char* typed, char* out, int size);
