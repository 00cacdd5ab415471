/*
 * Paints a cell with a bar when the owner's fill event gives a value of 0 or more; otherwise the
 * plain delegate paints the cell. A bar cell is drawn as the item panel, then a cached bar pixmap
 * drawn by the style, then the text, then any focus frame. Bar pixmaps are kept per filled width
 * and all dropped when anything else about the bar's look changes. The tip event's text, when not
 * empty, takes over the cell's tooltip.
 */
#include "controls/ProgressCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionProgressBar>
#include <QToolTip>

#include <algorithm>
#include <utility>

// full is kept at 1 or more, so the fill scaling in paint never divides by zero.
ProgressCellDelegate::ProgressCellDelegate(int full, FillEvent fill, TipEvent tip, QObject* parent)
    : QStyledItemDelegate(parent), full_(std::max(full, 1)), fill_(std::move(fill)),
      tip_(std::move(tip)) {}

const QPixmap& ProgressCellDelegate::bar(const BarLook& look, int filledPixels,
                                         const QStyleOptionViewItem& item,
                                         const QStyle* style) const {
    // A change of size, pixel ratio, palette, direction, enabled state or style empties the whole
    // cache; within one look, only the filled width keys it.
    if (!(look == look_)) {
        bars_.clear();
        look_ = look;
    }
    auto found = bars_.find(filledPixels);
    if (found != bars_.end()) return found->second;

    // The pixmap holds device pixels but is drawn in logical units: a 100x18 bar at ratio 2 is
    // 200x36 pixels.
    QPixmap pixmap(look.size * look.pixelRatio);
    pixmap.setDevicePixelRatio(look.pixelRatio);
    pixmap.fill(Qt::transparent);
    QStyleOptionProgressBar bar;
    bar.rect = QRect(QPoint(0, 0), look.size);
    bar.state = (item.state & QStyle::State_Enabled) | QStyle::State_Horizontal;
    bar.direction = look.direction;
    bar.palette = item.palette;
    bar.fontMetrics = item.fontMetrics;
    bar.minimum = 0;
    // The bar's range is its width in pixels, so the progress value is the filled pixel count
    // itself.
    bar.maximum = look.size.width();
    bar.progress = filledPixels;
    bar.textVisible = false;
    QPainter painter(&pixmap);
    style->drawControl(QStyle::CE_ProgressBarGroove, &bar, &painter, item.widget);
    style->drawControl(QStyle::CE_ProgressBarContents, &bar, &painter, item.widget);
    painter.end();
    // The reference points into the unordered_map, which keeps it valid when more bars are
    // inserted; paint draws with it at once.
    return bars_.emplace(filledPixels, std::move(pixmap)).first->second;
}

void ProgressCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // A missing fill event is treated like a row without a bar.
    const int fill = fill_ ? fill_(index.row()) : -1;
    if (fill < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();

    // The row's background and selection first; the bar goes over them, the text over the bar.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    // One pixel inset on each side; a cell 2 pixels or less wide or tall has no valid rect and
    // gets no bar.
    const QRect barRect = item.rect.adjusted(1, 1, -1, -1);
    if (barRect.isValid()) {
        BarLook look;
        look.size = barRect.size();
        look.pixelRatio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1;
        look.palette = item.palette.cacheKey();
        look.direction = item.direction;
        look.enabled = (item.state & QStyle::State_Enabled) != 0;
        look.style = style;
        // The fill is scaled to pixels and capped at full: with full 1000, fill 450 and a
        // 200-pixel bar, 200*450/1000 gives 90 filled pixels, and a fill of 1500 gives all 200.
        // The long long product keeps wide bars times large fills from overflowing int.
        const int filled = static_cast<int>(static_cast<long long>(barRect.width()) *
                                            std::min(fill, full_) / full_);
        painter->drawPixmap(barRect.topLeft(), bar(look, filled, item, style));
    }

    // The text where the style puts it in a plain cell, in the colour of an unselected row: the
    // bar's empty part is drawn in the base colour.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textArea = item.rect.adjusted(margin, 0, -margin, 0);
    // The text is elided to the width left after a margin on each side.
    const QString shown =
        item.fontMetrics.elidedText(item.text, item.textElideMode, textArea.width());
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(QPalette::Text));
    painter->drawText(textArea, QStyle::visualAlignment(item.direction, item.displayAlignment),
                      shown);
    painter->restore();

    if ((item.state & QStyle::State_HasFocus) != 0) {
        QStyleOptionFocusRect frame;
        // Copies only the base QStyleOption part of the item (rect, state, palette, direction and
        // the like).
        frame.QStyleOption::operator=(item);
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        frame.backgroundColor = item.palette.color(QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
}

bool ProgressCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The tip event is asked only for tooltip events on a valid index. An empty tip falls through
    // to the base delegate, which shows the model's tooltip.
    if (event != nullptr && view != nullptr && event->type() == QEvent::ToolTip && tip_ &&
        index.isValid()) {
        const QString tip = tip_(index.row());
        if (!tip.isEmpty()) {
            // Shown on the viewport with the cell's rect, so the tip goes away once the mouse
            // leaves the cell.
            QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
