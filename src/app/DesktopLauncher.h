// Opening a web address, a folder or a file with the desktop's own program, and finding out
// whether that worked. Qt's QDesktopServices only says whether it found and started a launcher
// (xdg-open, most of the time); xdg-open itself then says with its exit code whether a program
// took the address. GUI side only.
#pragma once

#include <QString>

// How long the launcher may take to say that it failed. A launcher still running afterwards is
// taken to run the program itself (xdg-open without a desktop session waits for it to end).
inline constexpr int LauncherVerdictMs = 3000;

// Opens the target (an address with a scheme, or an absolute path) with the desktop's launcher,
// started with an argument vector. Returns true when a program took it: the launcher ended with
// 0, or still runs after verdictMs. Returns false when no launcher could be found or started, or
// it ended with a failure code. Events of the program (but no user input) are served meanwhile.
bool OpenWithDesktop(const QString& target, int verdictMs = LauncherVerdictMs);
