// Message boxes and the web browser as the window's code calls them. The real backends are
// installed at start-up; tests install recorders so that nothing modal ever blocks them.
#pragma once

#include <functional>
#include <string>

// The platform's message box flags and answers, by their customary values.
enum MessageBoxFlags : int {
    MbOk = 0x00,
    MbOkCancel = 0x01,
    MbYesNo = 0x04,
    MbIconQuestion = 0x20,
    MbIconWarning = 0x30,
    MbIconInformation = 0x40,
    MbIconMask = 0xF0,
};
enum MessageBoxAnswer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

inline constexpr int MessageTextSize = 4000;

using MessageBoxBackend = std::function<int(int flags, const std::string& caption, const std::string& text)>;
using OpenUrlBackend = std::function<int(const std::string& address)>;

// Formats printf-style into at most MessageTextSize - 1 bytes and shows the box; returns the answer.
// Without a backend nothing is shown and the answer is IdCancel.
int AppMessageBox(int flags, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// 1 when the address was handed to a browser, 0 otherwise (also without a backend).
int OpenUrl(const char* address);

// Both return the backend they replace, so a test can put it back.
MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend);
OpenUrlBackend SetOpenUrlBackend(OpenUrlBackend backend);
