/*
 * Builds the fixed-size Convert Again As dialog and runs it modally. AskConvertAgainPreset fills
 * the format list, selects the given preset and shows the starting part. After OK it turns the
 * chosen list index back into a preset id through PresetIdByIndex, so the list must come from
 * FillPresetList for index and id to match.
 */
#include "app/ConvertAgainDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "app/DialogLook.h"
#include "app/ShellHelpers.h"
#include "presets/Presets.h"

TFConvertAgain::TFConvertAgain(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FConvertAgain"));
    setWindowTitle(tr("Convert Again As"));
    MakeFixedDialog(this, 426, 140);

    Label1 = PlaceLabel(this, QStringLiteral("Label1"), tr("Video Format:"), 24, 24);
    CBVideoFor = new QComboBox(this);
    CBVideoFor->setObjectName(QStringLiteral("CBVideoFor"));
    CBVideoFor->setAccessibleName(tr("Video Format"));
    CBVideoFor->setGeometry(24, 40, 377, 21);
    CBVideoFor->setMaxVisibleItems(10);
    Label1->setBuddy(CBVideoFor);

    BOk = PlaceButton(this, QStringLiteral("BOk"), tr("&OK"), 208, 102, 89, 25,
                      QStyle::SP_DialogOkButton);
    BOk->setDefault(true);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    BCancel = PlaceButton(this, QStringLiteral("BCancel"), tr("&Cancel"), 312, 102, 89,
                          25, QStyle::SP_DialogCancelButton);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The part fields are made after the buttons, so the tab order is set by hand to run format,
    // from, to, OK, Cancel.
    part = PlacePartFields(this, 24, 70, BOk);
    setTabOrder(CBVideoFor, part.from);
    setTabOrder(part.from, part.to);
    setTabOrder(part.to, BOk);
    setTabOrder(BOk, BCancel);
    CBVideoFor->setFocus();
    InstallHelpKey(this);
}

bool AskConvertAgainPreset(QWidget* owner, int* presetId, TimeRange* range) {
    TFConvertAgain dialog(owner);
    SetHelpContext(&dialog, DialogHelpContext);
    FillPresetList(dialog.CBVideoFor);
    dialog.CBVideoFor->setCurrentIndex(PresetIndexById(*presetId));
    // Without a range the fields start from an empty TimeRange and are never read back.
    ShowPart(dialog.part, range != nullptr ? *range : TimeRange{});
    if (dialog.exec() != QDialog::Accepted) return false;
    *presetId = PresetIdByIndex(dialog.CBVideoFor->currentIndex());
    if (range != nullptr) ReadPart(dialog.part, range);
    return true;
}
