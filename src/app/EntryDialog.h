// The Add Video Entry dialog: asks for one watch-page address.
#pragma once

#include <QDialog>

#include "app/PartFields.h"

class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr int VideoUrlBufferSize = 2000;

class TFEEntry : public QDialog {
    Q_OBJECT
public:
    explicit TFEEntry(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* LBFindVideos;
    QLabel* Label2;
    QLineEdit* EdURL;
    QPushButton* BOk;
    QPushButton* BCancel;
    // Only a part of the video.
    PartFields part;

public slots:
    void LBFindVideosClick();
};

// Runs the dialog with the buffer's text in the address field. True when the user confirmed,
// with the address (at most VideoUrlBufferSize - 1 bytes) in the buffer; otherwise the buffer is
// unchanged. The address is not checked here.
// With range (when given), the dialog also asks for the part of the video to convert, starting
// from *range; confirmed, *range holds it (OK stays disabled while the part cannot be).
bool AskVideoUrl(TFEEntry* dialog, char* address, TimeRange* range = nullptr);
// The same with a dialog of its own, created for this one call with owner as its parent.
bool AskVideoUrl(QWidget* owner, char* address, TimeRange* range = nullptr);
