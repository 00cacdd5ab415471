// The Convert Again As dialog: asks for the format that a finished entry's download is converted
// into once more.
#pragma once

#include <QDialog>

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
};

// Runs the dialog with *presetId chosen. True when the user confirmed, with the chosen preset's
// id in *presetId; otherwise it is unchanged.
bool AskConvertAgainPreset(QWidget* owner, int* presetId);
