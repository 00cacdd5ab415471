// What the entry list needs from the window that shows it: an owner-data list view that keeps
// only a row count and asks for each cell's text, plus the focus and the busy cursor. The main
// window implements it; tests stand in for it.
#pragma once

class EntryListView {
public:
    virtual ~EntryListView() = default;

    // Forgets every row; the view is empty until lvdSetCount.
    virtual void lvdClearAll() = 0;
    virtual void lvdSetCount(int count) = 0;
    // Asks again for the texts of rows 0 to count - 1.
    virtual void lvdRedraw(int count) = 0;
    // Asks again for the texts of one row.
    virtual void lvdUpdate(int row) = 0;
    virtual void lvdRemove(int row) = 0;
    // Focuses and selects the row (deselecting the previously focused one) and scrolls to it.
    virtual void lvdGoto(int row) = 0;
    // The focused row, -1 when none.
    virtual int lvdIndexFocused() = 0;
    // Gives the list the keyboard focus.
    virtual void focusList() = 0;
    virtual void setBusyCursor(bool busy) = 0;
};
