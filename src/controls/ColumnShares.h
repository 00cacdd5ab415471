// A wider or narrower list view gives or takes width from all its columns in proportion, not
// from the last one alone (which fills what the others leave).
#pragma once

class QTableView;

// From now on, every change of the view's width scales its columns but the last by the same
// factor. Call it once the columns have their first widths.
void ShareColumnsFromNowOn(QTableView* view);
