#include "app/ReadableAddress.h"

#include <QUrl>

QString ReadableAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return address;
    // Qt's display form keeps delimiters and control characters escaped and shows a host in
    // its script only where the host's rules say that cannot mislead.
    return url.toDisplayString(QUrl::PrettyDecoded);
}
