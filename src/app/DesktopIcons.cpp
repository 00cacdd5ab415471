/*
 * Picks icons that fit the desktop: theme icons by freedesktop name where the theme has them, else
 * the program's resource pictures or the style's standard icons. For a style glyph, ReadableGlyph
 * measures its average visible colour and repaints it in the button text colour when that colour
 * is too close to the button's. Tool bar icon sizes grow with the same font scale as the dialogs.
 */
#include "app/DesktopIcons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cmath>

#include "app/DesktopLook.h"

namespace {

constexpr int GlyphSide = 16;
// Glyphs are small: they need the contrast of large text at least.
constexpr double GlyphContrast = 3.0;

// Only these five glyphs are looked up in the theme; any other goes straight to the style.
const char* ThemeNameOf(QStyle::StandardPixmap glyph) {
    switch (glyph) {
    case QStyle::SP_ArrowLeft:
        return "go-previous";
    case QStyle::SP_ArrowRight:
        return "go-next";
    case QStyle::SP_DialogOkButton:
        return "dialog-ok";
    case QStyle::SP_DialogCancelButton:
        return "dialog-cancel";
    case QStyle::SP_DialogCloseButton:
        return "window-close";
    default:
        return nullptr;
    }
}

QIcon Tinted(const QIcon& icon, const QColor& colour) {
    QList<QSize> sizes = icon.availableSizes();
    // An icon that lists no sizes is rendered at 16 and 32 pixels.
    if (sizes.isEmpty()) sizes = {QSize(GlyphSide, GlyphSide), QSize(2 * GlyphSide, 2 * GlyphSide)};
    QIcon tinted;
    for (const QSize& size : sizes) {
        QPixmap pixmap = icon.pixmap(size);
        QPainter painter(&pixmap);
        // The glyph's shape, in one colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted;
}

} // namespace

QIcon ThemeIconOr(const char* themeName, const QString& ownIcon) {
    // Our picture and its twice-as-large drawing, both as plain sizes: an icon never grows a
    // picture beyond its size, so a larger tool bar needs the large one to shrink from.
    QIcon own(ownIcon);
    QPixmap large(QString(ownIcon).replace(QStringLiteral(".png"), QStringLiteral("@2x.png")));
    if (!large.isNull()) {
        large.setDevicePixelRatio(1);
        own.addPixmap(large);
    }
    return QIcon::fromTheme(QString::fromLatin1(themeName), own);
}

QColor VisibleColour(const QIcon& icon) {
    const QImage image =
        icon.pixmap(GlyphSide, GlyphSide).toImage().convertToFormat(QImage::Format_ARGB32);
    double red = 0, green = 0, blue = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const double alpha = pixel.alphaF();
            // Each channel is weighted by the pixel's alpha, so transparent pixels count for
            // nothing.
            red += pixel.redF() * alpha;
            green += pixel.greenF() * alpha;
            blue += pixel.blueF() * alpha;
            weight += alpha;
        }
    }
    // No visible pixel: the transparent result makes ReadableGlyph keep the icon unchanged.
    if (weight <= 0) return QColor(Qt::transparent);
    return QColor::fromRgbF(static_cast<float>(red / weight), static_cast<float>(green / weight),
                            static_cast<float>(blue / weight));
}

QIcon ReadableGlyph(QStyle::StandardPixmap glyph, const QPalette& palette) {
    if (const char* name = ThemeNameOf(glyph);
        name != nullptr && QIcon::hasThemeIcon(QString::fromLatin1(name)))
        return QIcon::fromTheme(QString::fromLatin1(name));
    const QIcon own = QApplication::style()->standardIcon(glyph);
    const QColor seen = VisibleColour(own);
    // The style's icon is kept when it reaches a contrast of 3 with the button, as mid grey on a
    // white button does (about 4); below that it is tinted.
    if (!seen.isValid() || seen.alpha() == 0 ||
        ContrastRatio(seen, palette.color(QPalette::Button)) >= GlyphContrast)
        return own;
    return Tinted(own, palette.color(QPalette::ButtonText));
}

int ToolbarIconSide(const QWidget* toolbar) {
    const int small = toolbar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, toolbar);
    // A small size of 16 with a 20-pixel font line gives 16 × 20/15 ≈ 21.3, rounded to 21.
    return static_cast<int>(std::lround(small * DialogScaleFor(toolbar->fontMetrics().height())));
}
