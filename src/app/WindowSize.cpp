/*
 * Derives the main window's outer size from a designed width and the inner size that leaves for
 * the menu bar and panels. It also sets the opening and minimum sizes of a resizable window,
 * bounded by its screen.
 */
#include "app/WindowSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include "app/DesktopLook.h"

WindowSize OuterWindowSize(int designedOuterWidth) {
    int width = designedOuterWidth;
    // Clamping example: 1800 becomes 1600, whose height is 1200.
    if (width < MinimumOuterWidth) width = MinimumOuterWidth;
    if (width > MaximumOuterWidth) width = MaximumOuterWidth;
    // 1 / 1.333333, so that 595 gives 446.
    const int height = static_cast<int>(static_cast<double>(width) * 0.7500001875000469);
    return {width, height};
}

WindowSize InnerWindowSize(WindowSize outer) {
    // Both frame sides come off each dimension and the caption comes off the height: 595 by 446
    // gives 589 by 421.
    return {outer.width - 2 * WindowFrameWidth,
            outer.height - 2 * WindowFrameWidth - WindowCaptionHeight};
}

void FitWindowToScreen(QWidget* window, const QSize& designed) {
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    // Before the window is shown its frame is unknown: leave room for a usual one.
    const QSize frame(2 * WindowFrameWidth, 2 * WindowFrameWidth + WindowCaptionHeight);
    const QSize available = screen != nullptr ? screen->availableGeometry().size() - frame
                                              : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setMinimumSize(window->minimumSizeHint().boundedTo(available));
    window->resize(OpeningSize(designed, window->sizeHint(), available));
}
