#include "controls/ColumnShares.h"

#include <QEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

constexpr int NarrowestColumn = 20;

class ColumnShares : public QObject {
public:
    explicit ColumnShares(QTableView* view)
        : QObject(view), view_(view), viewport_(view->viewport()) {}

    // Compares against the kept pointer: while the view is being destroyed its viewport still
    // sends events here, and the view can no longer be asked for anything.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == viewport_) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            scale(resize->oldSize().width(), resize->size().width());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void scale(int before, int after) {
        if (before <= 0 || after <= 0 || before == after) return;
        QHeaderView* header = view_->horizontalHeader();
        const double factor = static_cast<double>(after) / before;
        for (int column = 0; column < header->count() - 1; ++column) {
            const int width = static_cast<int>(std::lround(header->sectionSize(column) * factor));
            header->resizeSection(column, std::max(NarrowestColumn, width));
        }
    }

    QTableView* view_;
    const QObject* viewport_;
};

} // namespace

void ShareColumnsFromNowOn(QTableView* view) {
    view->viewport()->installEventFilter(new ColumnShares(view));
}
