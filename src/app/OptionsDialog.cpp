/*
 * Builds the Settings dialog as fixed-position controls and moves AppSettings values into them and
 * back. EditSettings is the entry point: it sets the help context, fills every control from
 * settings (the preset list is filled there, the cookie list once in the constructor), runs the
 * dialog modally and copies the controls back only when it was accepted. The folder buttons change
 * only their line edits, through BrowseForFolder. OK closes the dialog only after both folders
 * pass AcceptChosenFolder, while Cancel rejects at once. The cover check box decides whether the
 * square-cut box can be used.
 */
#include "app/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include "app/DialogLook.h"
#include "app/FolderChoice.h"
#include "app/ShellHelpers.h"
#include "presets/Presets.h"
#include "store/CookieBrowsers.h"
#include "store/Settings.h"
#include "support/Strings.h"
#include "support/Translations.h"

namespace {

// Creates a line edit owned by parent, so Qt deletes it with the dialog; it is 21 pixels high to
// match the folder button placed at its right end.
QLineEdit* PlaceFolderEdit(QWidget* parent, const QString& name, int x, int y, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, width, 21);
    MakeFolderField(edit);
    return edit;
}

// Callers put this 25-pixel button at x 312, against the right end of a 289-pixel edit that starts
// at 24.
QPushButton* PlaceFolderButton(QWidget* parent, const QString& name, int x, int y) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setGeometry(x, y, 25, 21);
    // A focused button takes Enter itself; elsewhere Enter goes to the default button.
    button->setAutoDefault(true);
    return button;
}

// Every limit box starts with the job-limit range, and the keep-days and keep-gigabytes boxes
// replace it with setRange right after. QSpinBox clamps setValue to the range, so a stored value
// outside it is shown and saved back as the nearest bound.
QSpinBox* PlaceLimitBox(QWidget* parent, const QString& name, int x, int y) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setGeometry(x, y, 73, 21);
    box->setRange(MinJobLimit, MaxJobLimit);
    return box;
}

// A check box as wide as the dialog's controls (see CBUpdateExtractor).
QCheckBox* PlaceWideCheckBox(QWidget* parent, const QString& name, const QString& text, int y) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setGeometry(24, y, 313, 21);
    return box;
}

// Lets the user pick a folder for the edit, starting at the folder it shows.
void ChooseFolderInto(QWidget* owner, const char* title, QLineEdit* edit) {
    char path[PathBufferSize];
    StrCopyN(path, edit->text().toUtf8().constData(), PathBufferSize);
    // title is an untranslated source text (callers mark it with QT_TR_NOOP) and is translated
    // here in this dialog's context; the UTF-8 bytes are kept in a local so that their pointer
    // stays valid through the modal picker.
    const QByteArray shownTitle = TFOptions::tr(title).toUtf8();
    // Only a result of 1, a folder chosen, replaces the edit's text; a cancelled picker leaves
    // whatever the user typed.
    if (BrowseForFolder(owner, shownTitle.constData(), 0, path) == 1)
        edit->setText(QString::fromUtf8(path));
}

// "2026-12-13 10:05  Installed ..." with the time in the locale's form.
QString ShownUpdateLine(const std::string& line) {
    // Splits at the first double space: when it starts at index 16, characters 0 to 15 go to
    // ShownTime and the rest, both spaces included, follows unchanged. A line without a double
    // space goes whole to ShownTime and nothing is appended.
    const std::size_t gap = line.find("  ");
    const QByteArray when = ShownTime(QByteArray::fromStdString(line.substr(0, gap)));
    return QString::fromUtf8(when) +
           QString::fromUtf8(gap == std::string::npos ? "" : line.c_str() + gap);
}

} // namespace

// Controls are laid out in rows from y 24 downward, each label 16 pixels above its field and tied
// to it with setBuddy; all are children of the dialog and are deleted with it.
TFOptions::TFOptions(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FOptions"));
    setWindowTitle(tr("Settings"));
    MakeFixedDialog(this, 355, 525);

    Label3 = PlaceLabel(this, QStringLiteral("Label3"), tr("Temp Folder"), 24, 24);
    EdTempDir = PlaceFolderEdit(this, QStringLiteral("EdTempDir"), 24, 40, 289);
    EdTempDir->setAccessibleName(tr("Temp Folder"));
    Label3->setBuddy(EdTempDir);
    BSelectTempDir = PlaceFolderButton(this, QStringLiteral("BSelectTempDir"), 312, 40);
    BSelectTempDir->setAccessibleName(tr("Choose Temp Folder"));
    connect(BSelectTempDir, &QPushButton::clicked, this, &TFOptions::BSelectTempDirClick);

    Label1 = PlaceLabel(this, QStringLiteral("Label1"), tr("Destination Folder"), 24, 80);
    EdDir = PlaceFolderEdit(this, QStringLiteral("EdDir"), 24, 96, 289);
    EdDir->setAccessibleName(tr("Destination Folder"));
    Label1->setBuddy(EdDir);
    BSelectDir = PlaceFolderButton(this, QStringLiteral("BSelectDir"), 312, 96);
    BSelectDir->setAccessibleName(tr("Choose Destination Folder"));
    connect(BSelectDir, &QPushButton::clicked, this, &TFOptions::BSelectDirClick);

    Label2 = PlaceLabel(this, QStringLiteral("Label2"), tr("Video Format:"), 24, 136);
    CBVideoFor = new QComboBox(this);
    CBVideoFor->setObjectName(QStringLiteral("CBVideoFor"));
    CBVideoFor->setAccessibleName(tr("Video Format"));
    Label2->setBuddy(CBVideoFor);
    CBVideoFor->setGeometry(24, 152, 313, 21);
    CBCheckUpdates = new QCheckBox(tr("Check for updates"), this);
    CBCheckUpdates->setObjectName(QStringLiteral("CBCheckUpdates"));
    CBCheckUpdates->move(24, 178);
    CBCheckUpdates->adjustSize();

    Label4 = PlaceLabel(this, QStringLiteral("Label4"), tr("Conversions at once:"), 24, 206);
    SEConversions = PlaceLimitBox(this, QStringLiteral("SEConversions"), 24, 222);
    SEConversions->setAccessibleName(tr("Conversions at once"));
    Label4->setBuddy(SEConversions);
    Label5 = PlaceLabel(this, QStringLiteral("Label5"), tr("Transfers at once:"), 184, 206);
    SETransfers = PlaceLimitBox(this, QStringLiteral("SETransfers"), 184, 222);
    SETransfers->setAccessibleName(tr("Transfers at once"));
    Label5->setBuddy(SETransfers);

    LCookies = PlaceLabel(this, QStringLiteral("LCookies"),
                          tr("Cookies from (for sites that ask to sign in):"), 24, 254);
    CBCookies = new QComboBox(this);
    CBCookies->setObjectName(QStringLiteral("CBCookies"));
    CBCookies->setAccessibleName(tr("Cookies from"));
    LCookies->setBuddy(CBCookies);
    CBCookies->setGeometry(24, 270, 153, 21);
    // Items follow the CookieBrowsers table, so a combo index is a table index, which is what
    // EditSettings loads and stores as cookiesBrowser.
    for (const CookieBrowser& browser : CookieBrowsers)
        CBCookies->addItem(QString::fromUtf8(browser.caption));
    LKeepDays = PlaceLabel(this, QStringLiteral("LKeepDays"), tr("Keep downloads (days):"), 24, 302);
    SEKeepDays = PlaceLimitBox(this, QStringLiteral("SEKeepDays"), 24, 318);
    SEKeepDays->setRange(MinKeepDays, MaxKeepDays);
    SEKeepDays->setAccessibleName(tr("Keep downloads (days)"));
    LKeepDays->setBuddy(SEKeepDays);
    LKeepGigabytes =
        PlaceLabel(this, QStringLiteral("LKeepGigabytes"), tr("Keep at most (GB):"), 184, 302);
    SEKeepGigabytes = PlaceLimitBox(this, QStringLiteral("SEKeepGigabytes"), 184, 318);
    SEKeepGigabytes->setRange(MinKeepGigabytes, MaxKeepGigabytes);
    SEKeepGigabytes->setAccessibleName(tr("Keep at most (GB)"));
    LKeepGigabytes->setBuddy(SEKeepGigabytes);
    CBUpdateExtractor = new QCheckBox(tr("Update the extractor every week"), this);
    CBUpdateExtractor->setObjectName(QStringLiteral("CBUpdateExtractor"));
    // The dialog's width, not the text's: the dialog scales its controls with the font, and a
    // size taken from the text at one font would be scaled once more.
    CBUpdateExtractor->setGeometry(24, 348, 313, 21);
    LLastExtractorUpdate = new QLabel(this);
    LLastExtractorUpdate->setObjectName(QStringLiteral("LLastExtractorUpdate"));
    LLastExtractorUpdate->setGeometry(24, 370, 313, 34);
    LLastExtractorUpdate->setWordWrap(true);
    LLastExtractorUpdate->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    CBKeepTags = PlaceWideCheckBox(this, QStringLiteral("CBKeepTags"),
                                   tr("Write tags (title, artist, date) into results"),
                                   408);
    CBEmbedCover = PlaceWideCheckBox(this, QStringLiteral("CBEmbedCover"),
                                     tr("Thumbnail as the cover of sound files"), 432);
    CBSquareCover = PlaceWideCheckBox(this, QStringLiteral("CBSquareCover"),
                                      tr("Cut the cover to a square"), 456);
    // A square cut means nothing without a cover.
    connect(CBEmbedCover, &QCheckBox::toggled, CBSquareCover, &QWidget::setEnabled);

    BOk = PlaceButton(this, QStringLiteral("BOk"), tr("&OK"), 141, 484, 89, 25,
                      QStyle::SP_DialogOkButton);
    // Enter in an edit, spin box or combo box presses OK; a focused folder button takes Enter
    // itself because it is auto-default.
    BOk->setDefault(true);
    connect(BOk, &QPushButton::clicked, this, &TFOptions::BOkClick);
    BCancel = PlaceButton(this, QStringLiteral("BCancel"), tr("&Cancel"), 245, 484, 89, 25,
                          QStyle::SP_DialogCancelButton);
    // Cancel, Escape and closing the window all reject without checking or saving anything.
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Each call puts its second widget right after its first in the Tab chain, giving the order
    // the controls appear on screen, from the temp folder button down to Cancel.
    setTabOrder(BSelectTempDir, BSelectDir);
    setTabOrder(BSelectDir, CBVideoFor);
    setTabOrder(CBVideoFor, CBCheckUpdates);
    setTabOrder(CBCheckUpdates, SEConversions);
    setTabOrder(SEConversions, SETransfers);
    setTabOrder(SETransfers, CBCookies);
    setTabOrder(CBCookies, SEKeepDays);
    setTabOrder(SEKeepDays, SEKeepGigabytes);
    setTabOrder(SEKeepGigabytes, CBUpdateExtractor);
    setTabOrder(CBUpdateExtractor, CBKeepTags);
    setTabOrder(CBKeepTags, CBEmbedCover);
    setTabOrder(CBEmbedCover, CBSquareCover);
    setTabOrder(CBSquareCover, BOk);
    setTabOrder(BOk, BCancel);
    // Opens on the first control of the tab order whether or not the window manager activates
    // the dialog at once; Enter there opens the picker and never saves.
    BSelectTempDir->setFocus();
    // F1 asks for help with the context EditSettings stores on the dialog; a dialog shown without
    // EditSettings has no such property and reports context 0.
    InstallHelpKey(this);
}

void TFOptions::BSelectDirClick() {
    ChooseFolderInto(this, QT_TR_NOOP("Select Destination Folder"), EdDir);
}

void TFOptions::BSelectTempDirClick() {
    ChooseFolderInto(this, QT_TR_NOOP("Select Temp Folder"), EdTempDir);
}

void TFOptions::BOkClick() {
    // In the order the dialog shows them; the first refusal is enough to keep it open.
    if (AcceptChosenFolder(EdTempDir->text().toUtf8().constData(), FolderRole::Temp) &&
        AcceptChosenFolder(EdDir->text().toUtf8().constData(), FolderRole::Destination))
        accept();
}

// The controls are loaded first, then exec blocks until the dialog closes, then every control is
// read back into settings in one pass; a rejected dialog returns before any field is written.
bool EditSettings(TFOptions* dialog, AppSettings* settings,
                  const std::string& lastExtractorUpdate) {
    // Set before exec, so that F1 in the dialog, routed by its help key, finds this context.
    SetHelpContext(dialog, DialogHelpContext);
    dialog->EdTempDir->setText(QString::fromUtf8(settings->tempFolder));
    dialog->EdDir->setText(QString::fromUtf8(settings->destFolder));
    // The preset list is refilled on each call, before its current index is set from the stored
    // preset id.
    FillPresetList(dialog->CBVideoFor);
    dialog->CBVideoFor->setCurrentIndex(PresetIndexById(settings->preset));
    dialog->CBCheckUpdates->setChecked(settings->checkForUpdates != 0);
    // setValue clamps to the box's range, so a stored limit outside it shows as the nearest bound
    // and is saved back as that bound on OK.
    dialog->SEConversions->setValue(settings->maxConversions);
    dialog->SETransfers->setValue(settings->maxTransfers);
    // An index past the table falls back to item 0: with three browsers in the table, a stored 5
    // shows and saves the first browser.
    dialog->CBCookies->setCurrentIndex(
        settings->cookiesBrowser < CookieBrowserCount ? settings->cookiesBrowser : 0);
    dialog->CBUpdateExtractor->setChecked(settings->updateExtractorWeekly != 0);
    dialog->SEKeepDays->setValue(settings->keepDays);
    dialog->SEKeepGigabytes->setValue(settings->keepGigabytes);
    dialog->CBKeepTags->setChecked(settings->keepTags != 0);
    dialog->CBEmbedCover->setChecked(settings->embedCover != 0);
    dialog->CBSquareCover->setChecked(settings->squareCover != 0);
    // Needed because setChecked above emits toggled only when the state changes: starting from the
    // constructor's unchecked state, loading an unchecked cover would otherwise leave the square
    // box enabled.
    dialog->CBSquareCover->setEnabled(settings->embedCover != 0);
    dialog->LLastExtractorUpdate->setText(
        lastExtractorUpdate.empty()
            ? TFOptions::tr("Last update: none yet.")
            : TFOptions::tr("Last update: %1").arg(ShownUpdateLine(lastExtractorUpdate)));
    if (dialog->exec() != QDialog::Accepted) return false;
    StrCopyN(settings->destFolder, dialog->EdDir->text().toUtf8().constData(), PathBufferSize);
    StrCopyN(settings->tempFolder, dialog->EdTempDir->text().toUtf8().constData(), PathBufferSize);
    settings->preset =
        static_cast<std::int16_t>(PresetIdByIndex(dialog->CBVideoFor->currentIndex()));
    settings->checkForUpdates = dialog->CBCheckUpdates->isChecked() ? 1 : 0;
    settings->maxConversions = static_cast<std::int16_t>(dialog->SEConversions->value());
    settings->maxTransfers = static_cast<std::int16_t>(dialog->SETransfers->value());
    settings->cookiesBrowser = static_cast<std::uint8_t>(dialog->CBCookies->currentIndex());
    settings->updateExtractorWeekly = dialog->CBUpdateExtractor->isChecked() ? 1 : 0;
    settings->keepDays = static_cast<std::int16_t>(dialog->SEKeepDays->value());
    settings->keepGigabytes = static_cast<std::int16_t>(dialog->SEKeepGigabytes->value());
    settings->keepTags = dialog->CBKeepTags->isChecked() ? 1 : 0;
    settings->embedCover = dialog->CBEmbedCover->isChecked() ? 1 : 0;
    settings->squareCover = dialog->CBSquareCover->isChecked() ? 1 : 0;
    return true;
}

// The dialog lives on the stack for this one call and is destroyed when EditSettings returns,
// whether or not it saved.
bool EditSettings(QWidget* owner, AppSettings* settings, const std::string& lastExtractorUpdate) {
    TFOptions dialog(owner);
    return EditSettings(&dialog, settings, lastExtractorUpdate);
}
