// The Status column of the entry list: a bar behind the text and a tooltip, both read from the
// entry of the row when the cell is painted or hovered.
#pragma once

class TListViewData;
struct JobContext;

// The delegate belongs to the view; state must outlive it.
void InstallStatusCell(TListViewData* view, const JobContext& state);
