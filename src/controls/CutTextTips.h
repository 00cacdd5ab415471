// A tooltip with a cell's whole text, shown only where the painted text is cut off (too narrow a
// column, or a text longer than a cell holds). The view's model answers LvFullTextRole.
#pragma once

#include <QStyledItemDelegate>

class CutTextTips : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // True when the cell's text does not show whole in the cell as painted.
    bool isCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
