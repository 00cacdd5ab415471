// The two fields of a dialog that keep only a part of a video: from a time, to a time (seconds,
// mm:ss or hh:mm:ss; an empty field is the start or the end).
#pragma once

#include "entries/TimeRange.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct PartFields {
    QLabel* fromLabel = nullptr;
    QLineEdit* from = nullptr;
    QLabel* toLabel = nullptr;
    QLineEdit* to = nullptr;
};

// The fields in one row of parent at (x, y), their tooltips naming the forms a time takes; ok is
// enabled only while they hold a part that can be (both times readable, the end after the start).
PartFields PlacePartFields(QWidget* parent, int x, int y, QPushButton* ok);

// Shows range in the fields (empty ones for its start and end).
void ShowPart(const PartFields& fields, const TimeRange& range);

// The part the fields hold; false when a time is unreadable or the end is not after the start.
bool ReadPart(const PartFields& fields, TimeRange* range);
