// The Convert Again As dialog: asks for the format that a finished entry's download is converted
// into once more.
#pragma once

#include <QDialog>

#include "app/PartFields.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFConvertAgain : public QDialog {
    Q_OBJECT
public:
    explicit TFConvertAgain(QWidget* owner = nullptr);

    QLabel* Label1;
    QComboBox* CBVideoFor;
    QPushButton* BOk;
    QPushButton* BCancel;
    // Only a part of the video.
    PartFields part;
};

// Runs the dialog with *presetId chosen. True when the user confirmed, with the chosen preset's
// id in *presetId; otherwise it is unchanged.
// With range (when given), it also asks for the part of the video, starting from *range, and
// gives the confirmed part back there.
bool AskConvertAgainPreset(QWidget* owner, int* presetId, TimeRange* range = nullptr);
