/*
 * Builds the menu bar (File, Options, Help) and the list's popup menu, and connects every action,
 * button, clickable label and list callback to its TFMain handler. Menu items show their shortcut
 * only as text. The keys themselves are caught by an application-wide event filter, matched
 * against WindowKeys, and run the handler only while the matching File, Options or Help item is
 * enabled. ConnectHandlers dereferences the widgets and actions that CreateControls and
 * CreateMenus store, so it has to run after both.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <iterator>

#include "app/ClickLabel.h"
#include "app/EntryDetails.h"
#include "app/MainWindow.h"
#include "app/ShellHelpers.h"
#include "controls/ListViewData.h"
#include "entries/EntryList.h"

namespace {

// The keys that act in the whole window, whichever control has the focus, and the main-menu
// item whose command each runs.
struct WindowKey {
    // Key and modifiers must match the press exactly, once the modifier mask in FindWindowKey is
    // applied.
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Pointer to the TFMain member holding the menu action; the key acts only while that action is
    // enabled.
    QAction* TFMain::*item;
    void (TFMain::*handler)();
};

// The displayed shortcut texts in CreateMenus and CreatePopupMenu are written separately from this
// table, so changing a key here means changing its text there too. The first matching entry wins.
const WindowKey WindowKeys[] = {
    {Qt::Key_Insert, Qt::NoModifier, &TFMain::AddVideo1, &TFMain::AddVideo1Click},
    {Qt::Key_Insert, Qt::ControlModifier, &TFMain::ConvertLocalVideo1,
     &TFMain::ConvertLocalVideo1Click},
    {Qt::Key_Delete, Qt::NoModifier, &TFMain::DeleteEntry1, &TFMain::DeleteEntry1Click},
    {Qt::Key_T, Qt::ControlModifier, &TFMain::Stop1, &TFMain::Stop1Click},
    {Qt::Key_R, Qt::ControlModifier, &TFMain::Resume1, &TFMain::Resume1Click},
    {Qt::Key_F4, Qt::AltModifier, &TFMain::Exit1, &TFMain::Exit1Click},
    {Qt::Key_E, Qt::ControlModifier, &TFMain::Settings1, &TFMain::Settings1Click},
    {Qt::Key_F1, Qt::NoModifier, &TFMain::Index1, &TFMain::Index1Click},
};

// Masking keeps Shift, Ctrl, Alt and Meta and drops the keypad flag. The comparison is exact, so
// Ctrl+Shift+T does not match Ctrl+T and plain Insert does not match Ctrl+Insert.
const WindowKey* FindWindowKey(const QKeyEvent* event) {
    // Ins and Del on the numeric keypad are the same keys.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const WindowKey& key : WindowKeys)
        if (event->key() == key.key && modifiers == key.modifiers) return &key;
    return nullptr;
}

// NativeText gives the platform's own spelling of the key combination for display.
QString ShortcutText(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeySequence(QKeyCombination(modifiers, key)).toString(QKeySequence::NativeText);
}

// A menu item; a shortcut's text is shown beside the caption, the key itself is routed by the
// window (see RouteWindowKey) so that it acts before the focused control sees it.
QAction* AddItem(QMenu* menu, QObject* owner, const char* name, const char* caption,
                 const QString& shortcut = {}) {
    // Translated in the TFMain context, the same context the window's tr calls use.
    QString text = QCoreApplication::translate("TFMain", caption);
    // QMenu shows the text after a tab as the item's shortcut column. No key sequence is set on
    // the action, so Qt installs no shortcut of its own.
    if (!shortcut.isEmpty()) text += QLatin1Char('\t') + shortcut;
    // The action is parented to owner, not to the menu.
    auto* item = new QAction(text, owner);
    item->setObjectName(QString::fromLatin1(name));
    menu->addAction(item);
    return item;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

} // namespace

// The Options menu is kept in the member edit1.
void TFMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    File1 = bar->addMenu(tr("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    AddVideo1 = AddItem(File1, this, "AddVideo1", QT_TR_NOOP("&Add URL Video"),
                        ShortcutText(Qt::Key_Insert));
    ConvertLocalVideo1 =
        AddItem(File1, this, "ConvertLocalVideo1", QT_TR_NOOP("&Convert Local Videos"),
                ShortcutText(Qt::Key_Insert, Qt::ControlModifier));
    DeleteEntry1 = AddItem(File1, this, "DeleteEntry1", QT_TR_NOOP("&Delete Entry"),
                           ShortcutText(Qt::Key_Delete));
    AddSeparator(File1, "N5");
    Stop1 = AddItem(File1, this, "Stop1", QT_TR_NOOP("&Stop Download"),
                    ShortcutText(Qt::Key_T, Qt::ControlModifier));
    Resume1 = AddItem(File1, this, "Resume1", QT_TR_NOOP("&Resume Download"),
                      ShortcutText(Qt::Key_R, Qt::ControlModifier));
    AddSeparator(File1, "N3");
    OpenOutputFolder1 =
        AddItem(File1, this, "OpenOutputFolder1", QT_TR_NOOP("&Open Destination Folder"));
    PlayVideo1 = AddItem(File1, this, "PlayVideo1", QT_TR_NOOP("&Play Video"));
    AddSeparator(File1, "N1");
    Exit1 = AddItem(File1, this, "Exit1", QT_TR_NOOP("&Exit"),
                    ShortcutText(Qt::Key_F4, Qt::AltModifier));

    edit1 = bar->addMenu(tr("&Options"));
    edit1->setObjectName(QStringLiteral("edit1"));
    Settings1 = AddItem(edit1, this, "Settings1", QT_TR_NOOP("&Settings"),
                        ShortcutText(Qt::Key_E, Qt::ControlModifier));
    AddSeparator(edit1, "N2");
    ViewToolbar1 = AddItem(edit1, this, "ViewToolbar1", QT_TR_NOOP("Show &Toolbar"));
    ViewURLEntry1 = AddItem(edit1, this, "ViewURLEntry1", QT_TR_NOOP("Show &URL Entry"));
    ViewSettings1 = AddItem(edit1, this, "ViewSettings1", QT_TR_NOOP("Show &Main Settings"));
    // Marking these items checkable is all that happens here; the marks are handled by onSwitch in
    // ConnectHandlers.
    for (QAction* item : {ViewToolbar1, ViewURLEntry1, ViewSettings1}) item->setCheckable(true);

    Help1 = bar->addMenu(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Index1 = AddItem(Help1, this, "Index1", QT_TR_NOOP("&Index"), ShortcutText(Qt::Key_F1));
    TipoftheDay1 = AddItem(Help1, this, "TipoftheDay1", QT_TR_NOOP("&Tip of the Day"));
    AddSeparator(Help1, "N7");
    ProgramHomePage1 = AddItem(Help1, this, "ProgramHomePage1", QT_TR_NOOP("&Program Home Page"));
    UpdateExtractor1 =
        AddItem(Help1, this, "UpdateExtractor1", QT_TR_NOOP("&Update the Extractor..."));
    About1 = AddItem(Help1, this, "About1", QT_TR_NOOP("&About"));

    // Must come before the loop below, which uses PopupMenu1.
    CreatePopupMenu();

    // F1 on an open menu asks for help with the menu's help context.
    for (QMenu* menu : {File1, edit1, Help1, PopupMenu1}) InstallHelpKey(menu);
}

// The popup has its own actions repeating the File items and their shortcut texts, plus Convert
// Again and Details.
void TFMain::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddVideo2 = AddItem(PopupMenu1, this, "AddVideo2", QT_TR_NOOP("&Add URL Video"),
                        ShortcutText(Qt::Key_Insert));
    ConvertLocalVideos1 =
        AddItem(PopupMenu1, this, "ConvertLocalVideos1", QT_TR_NOOP("&Convert Local Videos"),
                ShortcutText(Qt::Key_Insert, Qt::ControlModifier));
    DeleteEntry2 = AddItem(PopupMenu1, this, "DeleteEntry2", QT_TR_NOOP("&Delete Entry"),
                           ShortcutText(Qt::Key_Delete));
    AddSeparator(PopupMenu1, "N4");
    Stop2 = AddItem(PopupMenu1, this, "Stop2", QT_TR_NOOP("&Stop Download"),
                    ShortcutText(Qt::Key_T, Qt::ControlModifier));
    Resume2 = AddItem(PopupMenu1, this, "Resume2", QT_TR_NOOP("&Resume Download"),
                      ShortcutText(Qt::Key_R, Qt::ControlModifier));
    AddSeparator(PopupMenu1, "N6");
    OpenOutputFolder2 =
        AddItem(PopupMenu1, this, "OpenOutputFolder2", QT_TR_NOOP("&Open Destination Folder"));
    PlayVideo2 = AddItem(PopupMenu1, this, "PlayVideo2", QT_TR_NOOP("&Play Video"));
    ConvertAgain1 = AddItem(PopupMenu1, this, "ConvertAgain1", QT_TR_NOOP("Convert A&gain As..."));
    AddSeparator(PopupMenu1, "N7");
    Details1 = AddItem(PopupMenu1, this, "Details1", QT_TR_NOOP("De&tails"));
}

void TFMain::ConnectHandlers() {
    // With the window as context object, each connection is dropped when the window is destroyed.
    auto on = [this](QAction* item, void (TFMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(AddVideo1, &TFMain::AddVideo1Click);
    on(ConvertLocalVideo1, &TFMain::ConvertLocalVideo1Click);
    on(DeleteEntry1, &TFMain::DeleteEntry1Click);
    on(Stop1, &TFMain::Stop1Click);
    on(Resume1, &TFMain::Resume1Click);
    on(OpenOutputFolder1, &TFMain::OpenOutputFolder1Click);
    on(PlayVideo1, &TFMain::PlayVideo1Click);
    on(Exit1, &TFMain::Exit1Click);
    on(Settings1, &TFMain::Settings1Click);
    // A checkable item has toggled its own mark before it reports the click; the handler decides
    // from the mark as it was, as it would for an item that leaves its mark alone.
    auto onSwitch = [this](QAction* item, void (TFMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, item, handler] {
            // Example: Show Toolbar is checked; the click unchecks it, this line checks it again,
            // and the handler sees it checked, as it was before the click.
            item->setChecked(!item->isChecked());
            (this->*handler)();
        });
    };
    onSwitch(ViewToolbar1, &TFMain::ViewToolbar1Click);
    onSwitch(ViewURLEntry1, &TFMain::ViewURLEntry1Click);
    onSwitch(ViewSettings1, &TFMain::ViewSettings1Click);
    on(Index1, &TFMain::Index1Click);
    on(TipoftheDay1, &TFMain::TipoftheDay1Click);
    on(ProgramHomePage1, &TFMain::ProgramHomePage1Click);
    on(UpdateExtractor1, &TFMain::UpdateExtractor1Click);
    on(About1, &TFMain::About1Click);

    on(AddVideo2, &TFMain::AddVideo2Click);
    on(ConvertLocalVideos1, &TFMain::ConvertLocalVideos1Click);
    on(DeleteEntry2, &TFMain::DeleteEntry2Click);
    on(Stop2, &TFMain::Stop2Click);
    on(Resume2, &TFMain::Resume2Click);
    on(OpenOutputFolder2, &TFMain::OpenOutputFolder2Click);
    on(PlayVideo2, &TFMain::PlayVideo2Click);
    on(Details1, &TFMain::Details1Click);
    on(ConvertAgain1, &TFMain::ConvertAgain1Click);

    on(TBAddVideo, &TFMain::TBAddVideoClick);
    on(TBConvert, &TFMain::TBConvertClick);
    on(TBPlay, &TFMain::TBPlayClick);
    on(TBOptions, &TFMain::TBOptionsClick);
    on(TBHelp, &TFMain::TBHelpClick);

    connect(Label4, &ClickLabel::clicked, this, &TFMain::Label4Click);
    connect(LBFindVideos, &ClickLabel::clicked, this, &TFMain::LBFindVideosClick);
    connect(BDownload, &QPushButton::clicked, this, &TFMain::BDownloadClick);
    connect(BSelectDir, &QPushButton::clicked, this, &TFMain::BSelectDirClick);
    // Only a choice of the user's; the window's own changes of the selection store nothing.
    connect(CBVideoFor, &QComboBox::activated, this, &TFMain::CBVideoForChange);

    // The list reports to plain callback members set to lambdas; OnKeyDown drops the modifiers
    // before calling LVBookKeyDown.
    LVBook->OnLVFastDisplayShort = [this](TListViewData* sender, LvItem& item) {
        LVBookLVFastDisplayShort(sender, item);
    };
    LVBook->OnLVDChange = [this](TListViewData* sender, const LvChange& change) {
        LVBookLVDChange(sender, change);
    };
    LVBook->OnKeyDown = [this](TListViewData* sender, int key, Qt::KeyboardModifiers) {
        LVBookKeyDown(sender, key);
    };
    LVBook->OnDblClick = [this](TListViewData*) { LVBookDblClick(); };
    // The tooltip is written into the caller's buffer text, which holds size chars, for the entry
    // at the given row.
    LVBook->OnLVToolTip = [this](TListViewData*, int row, int column, char* text, int size) {
        EntryCellToolTip(EntryAt(state_.entryList.get(), row), column, text, size);
    };
    // PopupMenu1Popup runs before the menu shows. The position is mapped from the viewport,
    // because a scroll area reports context-menu positions in viewport coordinates.
    connect(LVBook, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        PopupMenu1->popup(LVBook->viewport()->mapToGlobal(at));
    });

    // MainMenu1Change runs when a menu opens and again whenever any of its items changes its text,
    // enabled state or check mark.
    for (QMenu* menu : {File1, edit1, Help1}) {
        connect(menu, &QMenu::aboutToShow, this, &TFMain::MainMenu1Change);
        for (QAction* item : menu->actions())
            connect(item, &QAction::changed, this, &TFMain::MainMenu1Change);
    }
    // The popup's items report to PopupMenu1Change instead.
    for (QAction* item : PopupMenu1->actions())
        connect(item, &QAction::changed, this, &TFMain::PopupMenu1Change);

    // Filtering at the application level sees each key event before its target object does;
    // RouteWindowKey limits this to widgets of this window.
    qApp->installEventFilter(this);
}

// Both ShortcutOverride and KeyPress go through RouteWindowKey; whatever it does not take goes on
// to the base class unchanged.
bool TFMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) &&
        RouteWindowKey(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// The window's keys act before any control of the window sees them: a control that would use
// the key itself (Del in an edit) is told that the key is taken, and the press never reaches it.
bool TFMain::RouteWindowKey(QObject* watched, QEvent* event) {
    // Non-widgets, and widgets whose top-level window is not this one (a separate dialog, for
    // example), are left alone.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (const WindowKey* windowKey = FindWindowKey(key)) {
        // A matching ShortcutOverride is accepted and swallowed; only the KeyPress that follows
        // runs the handler.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // While the item is disabled, the key is still swallowed but nothing runs.
        if ((this->*(windowKey->item))->isEnabled()) (this->*(windowKey->handler))();
        return true;
    }
    // Every key pressed in the URL edit goes to EVideoEntryKeyDown first. Only Return and Enter
    // are then withheld from the edit; other keys still reach it.
    if (event->type() == QEvent::KeyPress && widget == EVideoEntry) {
        EVideoEntryKeyDown(key->key());
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    }
    return false;
}

// Puts the help context on the widget and, as the helpContext property, on each of its actions,
// recursing into submenus so a whole menu tree shares one context.
void TFMain::SetMenuHelpContext(QWidget* item, int helpContext) {
    SetHelpContext(item, helpContext);
    for (QAction* child : item->actions()) {
        child->setProperty("helpContext", helpContext);
        if (QMenu* submenu = child->menu()) SetMenuHelpContext(submenu, helpContext);
    }
}
