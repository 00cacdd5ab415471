// Addresses as people read them: shown decoded, stored exact.
#pragma once

#include <QString>

// The address with its percent-escapes of printable text decoded ("Evening%20Tide.mp4" reads
// "Evening Tide.mp4", UTF-8 escapes become their characters) and an internationalized host name
// in its own script where the URL rules allow it. Escapes that would change what the address
// says (a "/" or "&" inside a name, line breaks, bytes that are no UTF-8) stay escaped. Text that
// is no valid address comes back unchanged.
QString ReadableAddress(const QString& address);
