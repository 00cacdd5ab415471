#include "app/WindowSize.h"

WindowSize OuterWindowSize(int designedOuterWidth) {
    int width = designedOuterWidth;
    if (width < MinimumOuterWidth) width = MinimumOuterWidth;
    if (width > MaximumOuterWidth) width = MaximumOuterWidth;
    // 1 / 1.333333, so that 595 gives 446.
    const int height = static_cast<int>(static_cast<double>(width) * 0.7500001875000469);
    return {width, height};
}

WindowSize InnerWindowSize(WindowSize outer) {
    return {outer.width - 2 * WindowFrameWidth,
            outer.height - 2 * WindowFrameWidth - WindowCaptionHeight};
}
