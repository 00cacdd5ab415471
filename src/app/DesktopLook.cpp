/*
 * Measures colour contrast with the WCAG relative-luminance formula and uses it to pick a readable
 * link colour; the rest fits window sizes and frames to the screen and scales dialogs by the
 * font's line height.
 */
#include "app/DesktopLook.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ReadableContrast = 4.5;
constexpr int DesignedLineHeight = 15;

double Channel(double value) {
    // Turns an sRGB channel in 0..1 into linear light, as the contrast formula needs.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) +
           0.0722 * Channel(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    // The 0.05 keeps the ratio finite: black on white gives 1.05 / 0.05 = 21, and equal colours
    // give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableLinkColour(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Window);
    QColor link = palette.color(QPalette::Link);
    const bool darkBackground = Luminance(background) < 0.18;
    // Move the lightness away from the background's in small steps, keeping the hue.
    for (int step = 0; step < 20 && ContrastRatio(link, background) < ReadableContrast; ++step) {
        const QColor hsl = link.toHsl();
        const int lightness = darkBackground ? std::min(255, hsl.lightness() + 16)
                                             : std::max(0, hsl.lightness() - 16);
        link = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
    }
    return link.toRgb();
}

QSize OpeningSize(QSize designed, QSize contentsMinimum, QSize available) {
    return designed.expandedTo(contentsMinimum).boundedTo(available);
}

QRect PlacedInside(QRect frame, QRect available) {
    QRect placed(frame.topLeft(), frame.size().boundedTo(available.size()));
    // The size is cut to the area first, so moving the right or bottom edge in cannot push the
    // frame out on the other side.
    if (placed.right() > available.right()) placed.moveRight(available.right());
    if (placed.bottom() > available.bottom()) placed.moveBottom(available.bottom());
    if (placed.left() < available.left()) placed.moveLeft(available.left());
    if (placed.top() < available.top()) placed.moveTop(available.top());
    return placed;
}

double DialogScaleFor(int fontLineHeight) {
    // A 20-pixel line gives 20/15 ≈ 1.33; lines of 15 pixels or less give 1.
    return std::max(1.0, static_cast<double>(fontLineHeight) / DesignedLineHeight);
}
