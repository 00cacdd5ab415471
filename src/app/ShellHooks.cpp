#include "app/ShellHooks.h"

#include <QCoreApplication>

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

// Set once at start-up (or by a test) on the UI thread, which is the only caller.
MessageBoxBackend& MessageBoxSlot() {
    static MessageBoxBackend backend;
    return backend;
}

OpenUrlBackend& OpenUrlSlot() {
    static OpenUrlBackend backend;
    return backend;
}

} // namespace

int AppMessageBox(int flags, const char* caption, const char* format, ...) {
    char text[MessageTextSize];
    va_list arguments;
    // Every message is shown in the user's language; a translation keeps the conversions of
    // the text it translates, in their order (the catalogue tests check that).
    const QByteArray shown = QCoreApplication::translate("Messages", format).toUtf8();
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, shown.constData(), arguments);
    va_end(arguments);
    const MessageBoxBackend& backend = MessageBoxSlot();
    if (!backend) return IdCancel;
    return backend(flags, caption, text);
}

int OpenUrl(const char* address) {
    const OpenUrlBackend& backend = OpenUrlSlot();
    if (!backend) return 0;
    return backend(address) != 0 ? 1 : 0;
}

MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend) {
    return std::exchange(MessageBoxSlot(), std::move(backend));
}

OpenUrlBackend SetOpenUrlBackend(OpenUrlBackend backend) {
    return std::exchange(OpenUrlSlot(), std::move(backend));
}
