// TListViewData: a virtual list view. It stores only a row count and asks its owner for the
// text of each cell when the cell is painted; the owner says how many rows there are and which
// row changed.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <vector>

// The members of a cell request that the owner reads and fills.
enum LvItemMask : unsigned {
    LvifText = 0x01,
    LvifImage = 0x02,
    LvifParam = 0x04,
    LvifState = 0x08,
};

// Row states that a change record reports.
enum LvItemState : unsigned {
    LvisFocused = 0x01,
    LvisSelected = 0x02,
};

inline constexpr int LvCellTextMax = 260;
// A cell's whole text, asked for only when a tooltip shows it: longer than what is painted.
inline constexpr int LvCellFullTextMax = 4096;
inline constexpr int LvFullTextRole = Qt::UserRole + 1;
inline constexpr int LvToolTipMax = 400;

// One cell request: row iItem, column iSubItem; the owner writes at most cchTextMax - 1 bytes
// and a terminator into pszText when mask holds LvifText.
struct LvItem {
    unsigned mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    unsigned state = 0;
    unsigned stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    long lParam = 0;
};

// A change of a row's focus or selection; iItem is -1 when several rows changed at once.
struct LvChange {
    int iItem = -1;
    unsigned uNewState = 0;
    unsigned uOldState = 0;
    unsigned uChanged = LvifState;
};

class TListViewData;

class ListViewDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListViewDataModel(TListViewData* owner);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void addColumn(const QString& caption);
    int count() const { return count_; }
    void setCount(int count);
    void clearAll();
    void insertRow(int row);
    void removeRow(int row);
    void rowChanged(int row);
    void allChanged();

private:
    // Asks the owner for one cell's text in a buffer of size bytes.
    QString cellText(const QModelIndex& index, char* text, int size) const;

    TListViewData* owner_;
    std::vector<QString> captions_;
    int count_ = 0;
};

class TListViewData : public QTableView {
    Q_OBJECT
public:
    using FastDisplayEvent = std::function<void(TListViewData* Sender, int nmask, char* sztext,
                                                int maxtext, int xcol, int index, int& indeximage)>;
    using FastDisplayShortEvent = std::function<void(TListViewData* Sender, LvItem& plv)>;
    using ChangeEvent = std::function<void(TListViewData* Sender, const LvChange& pnmv)>;
    using NotifyEvent = std::function<void(TListViewData* Sender)>;
    using KeyEvent =
        std::function<void(TListViewData* Sender, int key, Qt::KeyboardModifiers modifiers)>;
    using ColumnClickEvent = std::function<void(TListViewData* Sender, int column)>;
    // Writes at most maxtext - 1 bytes and a terminator; an empty text shows no tooltip.
    using ToolTipEvent =
        std::function<void(TListViewData* Sender, int row, int column, char* text, int maxtext)>;

    explicit TListViewData(QWidget* parent = nullptr);

    FastDisplayEvent OnLVFastDisplay;
    ChangeEvent OnLVDChange;
    FastDisplayShortEvent OnLVFastDisplayShort;
    NotifyEvent OnDblClick;
    KeyEvent OnKeyDown;
    ColumnClickEvent OnColumnClick;
    ToolTipEvent OnLVToolTip;

    // A column of the given width; a negative width makes the column fill what the others leave.
    void lvdAddColumn(const QString& caption, int width);

    int lvdSetFullRow();
    int lvdSetCount(int count);
    void lvdClearAll();
    void lvdRedraw(int count);
    int lvdItemSelected(int row) const;
    int lvdSetSelected(int row, int select);
    int lvdIndexFocused() const;
    int lvdSetIndexFocused(int row);
    int lvdGetCount() const;
    void lvdSelectAll(char select);
    void lvdInvertSelect();
    int lvdUpdate(int row);
    int lvdRemove(int row);
    int lvdGoto(int row);
    int lvdAdd(int row, long parameter);
    void lvdAddCount(int count);

    // The cell request as the model makes it for painting: fills item through the display events.
    void lvdRequestText(LvItem& item);
    // The tooltip of a cell as the model gives it: the owner's text, or none.
    QVariant lvdToolTip(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void reportCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void reportSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void reportChange(int row, unsigned newState, unsigned oldState);
    bool validRow(int row) const { return row >= 0 && row < model_->count(); }

    ListViewDataModel* model_;
};
