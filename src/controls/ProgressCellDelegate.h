// Paints a cell of a list view with a progress bar behind its text, through the style (no widget
// per row), and gives the cell a tooltip of its own. Both are asked of the owner per row, when
// the cell is painted or hovered.
#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>
#include <unordered_map>

class ProgressCellDelegate : public QStyledItemDelegate {
public:
    // How far the row's bar is filled, 0 to `full`; negative for a cell without a bar.
    using FillEvent = std::function<int(int row)>;
    // The row's tooltip; empty for none (the model's own tooltip, if any, then shows).
    using TipEvent = std::function<QString(int row)>;

    ProgressCellDelegate(int full, FillEvent fill, TipEvent tip, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // What a bar's pixels depend on besides its filled width.
    struct BarLook {
        QSize size;
        qreal pixelRatio = 0;
        qint64 palette = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool enabled = false;
        const QStyle* style = nullptr;
        bool operator==(const BarLook&) const = default;
    };
    const QPixmap& bar(const BarLook& look, int filledPixels, const QStyleOptionViewItem& item,
                       const QStyle* style) const;

    int full_;
    FillEvent fill_;
    TipEvent tip_;
    // The style's bars, by filled width: painting a style's bar costs more than the rest of the
    // row, and the rows of a list show the same few sizes again and again.
    mutable BarLook look_;
    mutable std::unordered_map<int, QPixmap> bars_;
};
