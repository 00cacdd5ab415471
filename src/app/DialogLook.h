// The small building blocks the dialogs share: fixed-size dialogs with controls placed at the
// designed pixel positions, links that look like the main window's, buttons with glyphs.
#pragma once

#include <QString>
#include <QStyle>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// F1 in the Add Video Entry, Settings and Tip of the Day windows; the About box uses its own.
inline constexpr int DialogHelpContext = 10;
inline constexpr int AboutHelpContext = 50;

// A dialog border: the client area keeps the designed size and cannot be resized. With a
// desktop font larger than the dialogs were drawn for, the dialog and its controls grow with it
// when it is first shown (FitDialogToFont).
void MakeFixedDialog(QDialog* dialog, int clientWidth, int clientHeight);
// Scales the places and sizes of the dialog's controls and its own size by DialogScaleFor its
// font's line height (labels, sized by their text, only move). A dialog larger than its
// screen's available area shows its controls on a page that scrolls, at full size, and keeps
// inside that area.
void FitDialogToFont(QDialog* dialog);
QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, int x, int y);
// The palette's link colour (readable on the background), bold and underlined, with a hand cursor; clicking it emits linkActivated.
QLabel* PlaceLinkLabel(QWidget* parent, const QString& name, const QString& text, int x, int y);
QPushButton* PlaceButton(QWidget* parent, const QString& name, const QString& text, int x, int y,
                         int width, int height, QStyle::StandardPixmap glyph);
// The presets' names in table order, replacing what the list held.
void FillPresetList(QComboBox* list);
// A folder shown in an edit that only the folder button beside it changes: read-only, never
// given the focus, bold, and in the normal text colour (a disabled edit's grey is hard to read).
void MakeFolderField(QLineEdit* edit);
