// The desktop's look: colours from its palette that stay readable, and window sizes that follow
// its font and never exceed its screen.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QPalette;

// The contrast of two colours, 1 (none) to 21 (black on white), as the accessibility guidelines
// measure it.
double ContrastRatio(const QColor& a, const QColor& b);
// The palette's link colour, made lighter on a dark window background or darker on a light one
// until it reads against that background (a contrast of at least 4.5).
QColor ReadableLinkColour(const QPalette& palette);

// The size a window opens at: as designed, or larger where its contents need it, but never
// beyond the screen's available area.
QSize OpeningSize(QSize designed, QSize contentsMinimum, QSize available);
// A saved frame placed back on the screen: kept inside the available area (moved, then cut down
// if it is larger), so that a window never opens off screen or larger than it.
QRect PlacedInside(QRect frame, QRect available);

// How much larger than designed the dialogs' controls must be for the font: 1 for the desktop
// fonts the dialogs were drawn for (a line of up to 15 pixels), more for larger fonts.
double DialogScaleFor(int fontLineHeight);
