/*
 * Builds the Add Video Entry dialog at its designed pixel places and runs it to read one address,
 * and optionally a part of the video, into the caller's buffers. The constructor lays out the
 * labels, the address edit, OK and Cancel, and the part fields, then sets the tab order from the
 * edit through the part fields to the buttons. AskVideoUrl fills the fields from the caller's
 * values, runs the dialog modally and copies them back only when it was accepted.
 */
#include "app/EntryDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "app/DialogLook.h"
#include "app/ShellHelpers.h"
#include "app/ShellHooks.h"
#include "support/FixedTexts.h"
#include "support/Strings.h"

TFEEntry::TFEEntry(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FEEntry"));
    setWindowTitle(tr("Add Video Entry"));
    // 426 by 172 is the designed client size; FitDialogToFont may grow the dialog when it is first
    // shown.
    MakeFixedDialog(this, 426, 172);

    Label1 = PlaceLabel(this, QStringLiteral("Label1"), tr("Enter URL Video  "), 24, 24);
    LBFindVideos = PlaceLinkLabel(this, QStringLiteral("LBFindVideos"), tr("Find Videos"), 335, 24);
    // A longer caption than the designed one (a translation's) ends where the edit ends.
    LBFindVideos->move(std::min(LBFindVideos->x(), 409 - LBFindVideos->width()), LBFindVideos->y());
    connect(LBFindVideos, &QLabel::linkActivated, this, &TFEEntry::LBFindVideosClick);
    Label2 = PlaceLabel(this, QStringLiteral("Label2"),
                        tr("Example:  ") + QString::fromLatin1(ExampleWatchUrl), 24, 40);

    EdURL = new QLineEdit(this);
    EdURL->setObjectName(QStringLiteral("EdURL"));
    EdURL->setAccessibleName(tr("URL Video"));
    Label1->setBuddy(EdURL);
    EdURL->setGeometry(24, 64, 385, 21);

    BOk = PlaceButton(this, QStringLiteral("BOk"), tr("&OK"), 221, 126, 89, 25,
                      QStyle::SP_DialogOkButton);
    // OK is the default button, so Enter in the address edit accepts the dialog.
    BOk->setDefault(true);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    BCancel = PlaceButton(this, QStringLiteral("BCancel"), tr("&Cancel"), 325, 126, 89, 25,
                          QStyle::SP_DialogCancelButton);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The part fields go under the address edit; BOk is passed in so that, as the header says, OK
    // can be kept disabled while the part cannot be used.
    part = PlacePartFields(this, 24, 94, BOk);
    // Set after the part fields exist, so the chain runs address, from, to, OK, Cancel.
    setTabOrder(EdURL, part.from);
    setTabOrder(part.from, part.to);
    setTabOrder(part.to, BOk);
    setTabOrder(BOk, BCancel);
    EdURL->setFocus();
    InstallHelpKey(this);
}

void TFEEntry::LBFindVideosClick() {
    // An OpenUrl result of 0 is taken as a failure, and the message names the page that could not
    // be opened.
    if (OpenUrl(VideoSearchUrl) == 0)
        AppMessageBox(MbIconInformation, AppTitle, OpenPageFailedMessage, VideoSearchUrl);
}

bool AskVideoUrl(TFEEntry* dialog, char* address, TimeRange* range) {
    SetHelpContext(dialog, DialogHelpContext);
    dialog->EdURL->setText(QString::fromUtf8(address));
    // Without a range, the part fields show a default TimeRange.
    ShowPart(dialog->part, range != nullptr ? *range : TimeRange{});
    if (dialog->exec() != QDialog::Accepted) return false;
    // StrCopyN caps the copy at VideoUrlBufferSize, so the caller's buffer must hold at least that
    // many bytes.
    StrCopyN(address, dialog->EdURL->text().toUtf8().constData(), VideoUrlBufferSize);
    if (range != nullptr) ReadPart(dialog->part, range);
    return true;
}

bool AskVideoUrl(QWidget* owner, char* address, TimeRange* range) {
    // The dialog lives on the stack for this call only and is destroyed when the call returns.
    TFEEntry dialog(owner);
    return AskVideoUrl(&dialog, address, range);
}
