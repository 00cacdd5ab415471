// The main window's fixed size: its outer width as designed, clamped, and a height of three
// quarters of that width.
#pragma once

// The window as designed: a client area 589 wide inside a single 3-pixel frame, under a caption
// bar; the menu bar lies inside the client area of our window.
inline constexpr int DesignedClientWidth = 589;
inline constexpr int WindowFrameWidth = 3;
inline constexpr int WindowCaptionHeight = 19;
inline constexpr int DesignedOuterWidth = DesignedClientWidth + 2 * WindowFrameWidth;
inline constexpr int MinimumOuterWidth = 400;
inline constexpr int MaximumOuterWidth = 1600;

struct WindowSize {
    int width;
    int height;
};

// The outer size for a designed outer width: the width clamped into 400..1600, the height that
// width times 0.7500001875 truncated toward zero.
WindowSize OuterWindowSize(int designedOuterWidth);
// The size of our window (menu bar and panels) inside that outer size.
WindowSize InnerWindowSize(WindowSize outer);

class QSize;
class QWidget;
// The window may be resized: it opens at the designed size, larger where the desktop's font
// needs more room for its controls, never larger than the available area of its screen (less
// the frame); its minimum is what its contents need, within the same bound.
void FitWindowToScreen(QWidget* window, const QSize& designed);
