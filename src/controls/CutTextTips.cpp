/*
 * Shows a cell's whole text as a tooltip only where the painted text does not fit. isCut first
 * compares the full text from LvFullTextRole with the display text, then measures the display text
 * against the style's text area. helpEvent hides any tooltip that is showing when the cell fits.
 */
#include "controls/CutTextTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include "controls/ListViewData.h"

bool CutTextTips::isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString whole = index.data(LvFullTextRole).toString();
    // A display text that differs from the full text was already shortened by the model, so it
    // counts as cut whatever the width.
    if (whole != cell.text) return true;
    const QWidget* widget = cell.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // The style keeps a margin on each side of the text inside its area.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Example: the style's focus margin is 2, so margin is 3, and the text area is 100 pixels
    // wide; a 95-pixel text counts as cut, since only 94 pixels remain.
    return cell.fontMetrics.horizontalAdvance(cell.text) > textArea.width() - 2 * margin;
}

bool CutTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) return false;
    if (!index.isValid() || !isCut(option, index)) {
        QToolTip::hideText();
        event->ignore();
        // Returns true without calling the base delegate, so no other tooltip shows for this cell.
        return true;
    }
    QToolTip::showText(event->globalPos(), index.data(LvFullTextRole).toString(), view,
                       view->visualRect(index));
    return true;
}
