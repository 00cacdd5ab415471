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
    explicit ColumnShares(QTableView* view) : QObject(view), view_(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_->viewport() && event->type() == QEvent::Resize) {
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
};

} // namespace

void ShareColumnsFromNowOn(QTableView* view) {
    view->viewport()->installEventFilter(new ColumnShares(view));
}
