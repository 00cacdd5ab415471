// The desktop services behind the shell hooks, and the folder picker.
#pragma once

#include <functional>

class QWidget;

// The position that centres a window on a screen: x rounded to a multiple of 8, both halves
// truncated toward zero.
struct CentredPosition {
    int x;
    int y;
};
CentredPosition CentreOnScreen(int screenWidth, int screenHeight, int windowWidth,
                               int windowHeight);

// Moves the window to the centre of the primary screen, keeping its size.
void CenterWindowOnScreen(QWidget* window);

// path holds at least 262 bytes: in, the folder to start at; out, the folder chosen. Returns 1
// when a folder was chosen, 0 when the picker was cancelled (the buffer is then unchanged).
// flags is accepted for the callers' sake; only folders of the file system can be chosen anyway.
int BrowseForFolder(QWidget* owner, const char* title, int flags, char* path);

// Installs the message box and web-browser backends of app/ShellHooks.h.
void InstallShellBackends();

// F1 in a window: asks for the help with that window's help context number. The main window
// installs the handler; without one the request does nothing.
using HelpHandler = std::function<void(int helpContext)>;
HelpHandler SetHelpHandler(HelpHandler handler);
void RequestHelp(int helpContext);
// Gives a window an F1 key that calls RequestHelp with the window's help context property.
void InstallHelpKey(QWidget* window);
void SetHelpContext(QWidget* window, int helpContext);
int HelpContextOf(const QWidget* window);
