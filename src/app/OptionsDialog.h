// The Settings dialog: temporary folder, destination folder, output format, how many
// conversions and transfers run at once, the browser whose cookies the extractor reads, the
// weekly update of the extractor, how long and how much of the downloads are kept, and what the
// results carry besides picture and sound (tags, cover, a square cover).
#pragma once

#include <QDialog>

#include <string>

struct AppSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFOptions(QWidget* owner = nullptr);

    QLabel* Label3;
    QLineEdit* EdTempDir;
    QPushButton* BSelectTempDir;
    QLabel* Label1;
    QLineEdit* EdDir;
    QPushButton* BSelectDir;
    QLabel* Label2;
    QComboBox* CBVideoFor;
    QCheckBox* CBCheckUpdates;
    QLabel* Label4;
    QSpinBox* SEConversions;
    QLabel* Label5;
    QSpinBox* SETransfers;
    QLabel* LCookies;
    QComboBox* CBCookies;
    QLabel* LKeepDays;
    QSpinBox* SEKeepDays;
    QLabel* LKeepGigabytes;
    QSpinBox* SEKeepGigabytes;
    QCheckBox* CBUpdateExtractor;
    // The last update's line (when and what), or that none ran yet.
    QLabel* LLastExtractorUpdate;
    QCheckBox* CBKeepTags;
    QCheckBox* CBEmbedCover;
    QCheckBox* CBSquareCover;
    QPushButton* BOk;
    QPushButton* BCancel;

public slots:
    // The folder buttons change only the dialog's fields; the settings change on OK.
    void BSelectDirClick();
    void BSelectTempDirClick();
    // OK keeps the dialog open while a chosen folder cannot be used.
    void BOkClick();
};

// Runs the dialog on the settings. True when the user confirmed, with the destination folder,
// the temporary folder, the preset, the update-check switch, the two limits, the cookies'
// browser, the weekly extractor update, the kept downloads' bounds and the tag and cover choices
// written into settings;
// otherwise nothing changes.
// lastExtractorUpdate is the last update's line, shown as it is (empty: none ran yet).
bool EditSettings(TFOptions* dialog, AppSettings* settings,
                  const std::string& lastExtractorUpdate = {});
// The same with a dialog of its own, created for this one call with owner as its parent.
bool EditSettings(QWidget* owner, AppSettings* settings,
                  const std::string& lastExtractorUpdate = {});
