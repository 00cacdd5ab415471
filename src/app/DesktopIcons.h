// Icons that suit the desktop: its theme's where one fits, ours otherwise, sized by its font and
// readable on its colours, light or dark.
#pragma once

#include <QIcon>
#include <QStyle>

class QPalette;
class QWidget;

// The desktop theme's icon of that name where the theme has one, else ours (a resource path).
QIcon ThemeIconOr(const char* themeName, const QString& ownIcon);

// A button's glyph (arrows, OK, Cancel, Close): the theme's icon where one fits, else the
// style's, drawn in the palette's button text colour where the style's own colours would not
// stand out from the button (a dark cross on a dark theme).
QIcon ReadableGlyph(QStyle::StandardPixmap glyph, const QPalette& palette);

// The side of a tool bar's icons: the style's small icon size, grown with the font as the
// dialogs grow (16 pixels with the usual desktop fonts, 24 with a 14-point one).
int ToolbarIconSide(const QWidget* toolbar);

// The average colour of the icon's visible pixels at 16 pixels, for telling whether it reads on
// a background; transparent for an empty icon.
QColor VisibleColour(const QIcon& icon);
