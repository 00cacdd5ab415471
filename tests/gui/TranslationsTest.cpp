// The window in the user's language: started with a German locale (the ctest case sets LANG), the
// program picks its German catalogue and Qt's own, and menus, labels, column titles, status texts
// and accessible names read in German; the choice of language follows the user's list in order.

#include <QAccessible>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "MainWindowFixture.h"
#include "support/Translations.h"

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Set before any window starts, so HTTP requests that honour http_proxy go to a local port
        // rather than out of the machine.
        qputenv("http_proxy", "http://127.0.0.1:9");
        // Installs the catalogues once for the whole case; the returned "de" confirms that the
        // environment's German locale was picked, which every later German-text check depends on.
        QCOMPARE(InstallTranslations(*QCoreApplication::instance()), QStringLiteral("de"));
    }

    void chosenLanguageFollowsTheUsersList_data() {
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("chosen");
        // de-DE, tried first, resolves to the bare de catalogue.
        QTest::newRow("German") << QStringList{QStringLiteral("de-DE"), QStringLiteral("de")}
                                << QStringLiteral("de");
        // A region without its own catalogue falls back to the bare language code.
        QTest::newRow("Austrian German")
            << QStringList{QStringLiteral("de-AT")} << QStringLiteral("de");
        // Brazilian Portuguese has its own pt_BR catalogue, spelled with an underscore; the pt-PT
        // row below shows that Portuguese from Portugal gets nothing.
        QTest::newRow("Brazilian") << QStringList{QStringLiteral("pt-BR"), QStringLiteral("pt")}
                                   << QStringLiteral("pt_BR");
        // The LANG form, with underscore and encoding suffix, is understood too and reduces to fr.
        QTest::newRow("as LANG spells it")
            << QStringList{QStringLiteral("fr_FR.UTF-8")} << QStringLiteral("fr");
        // Italian gets no catalogue here, so the search moves on to Spanish.
        QTest::newRow("Italian, then Spanish")
            << QStringList{QStringLiteral("it-IT"), QStringLiteral("es-ES")}
            << QStringLiteral("es");
        // English comes first and gives the empty result, so German, later in the list, is not
        // chosen.
        QTest::newRow("English before German")
            << QStringList{QStringLiteral("en-GB"), QStringLiteral("de")} << QStringLiteral("");
        // The C locale and an empty list both give the empty result, meaning no catalogue.
        QTest::newRow("the C locale") << QStringList{QStringLiteral("C")} << QStringLiteral("");
        QTest::newRow("Portugal's Portuguese only")
            << QStringList{QStringLiteral("pt-PT")} << QStringLiteral("");
        QTest::newRow("nothing asked") << QStringList{} << QStringLiteral("");
    }
    void chosenLanguageFollowsTheUsersList() {
        QFETCH(QStringList, asked);
        QFETCH(QString, chosen);
        QCOMPARE(ChosenLanguage(asked), chosen);
    }

    void windowSpeaksGerman() {
        ShellRecorder shell;
        ProgramFolders folders;
        folders.writeSettings();
        // One entry stored in the conversion-error state, so row 0 has a status cell to read.
        folders.writeEntries({{"/videos/clip.avi", SourceLocalFile, StatusConversionError}});
        const std::unique_ptr<TFMain> window = StartMainWindow(folders);

        QStringList menus;
        // The menu bar's top-level actions, in order.
        for (QAction* menu : window->menuBar()->actions()) menus << menu->text();
        QCOMPARE(menus, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Optionen"),
                                     QStringLiteral("&Hilfe")}));
        // section keeps the text before the tab, dropping the shortcut part of the menu text.
        QCOMPARE(window->AddVideo1->text().section(QLatin1Char('\t'), 0, 0),
                 QStringLiteral("Video-&URL hinzufügen"));
        QCOMPARE(window->Exit1->text().section(QLatin1Char('\t'), 0, 0),
                 QStringLiteral("&Beenden"));
        QCOMPARE(window->Details1->text(), QStringLiteral("&Details"));
        QCOMPARE(window->TBConvert->text(), QStringLiteral("Konvertieren"));
        QCOMPARE(window->Label1->text(), QStringLiteral("Video-URL:"));
        QCOMPARE(window->Label3->text(), QStringLiteral("Videoformat:"));
        QCOMPARE(window->LVBook->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Quelle"));
        // Row 0, column 2 holds the status of the entry written above, in German.
        QCOMPARE(CellText(*window, 0, 2), QStringLiteral("Konvertierungsfehler"));

        // What a screen reader says of the controls is German too.
        QAccessibleInterface* address = QAccessible::queryAccessibleInterface(window->EVideoEntry);
        // Checked before use, since queryAccessibleInterface can return null.
        QVERIFY(address != nullptr);
        QCOMPARE(address->text(QAccessible::Name), QStringLiteral("Video-URL"));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->LVBook);
        QVERIFY(list != nullptr);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Einträge"));
    }

    // F1 opens the German pages where they are installed, else the English ones.
    void helpOpensInTheProgramsLanguage_data() {
        QTest::addColumn<bool>("germanPages");
        QTest::addColumn<QString>("opened");
        QTest::newRow("German pages there") << true << QStringLiteral("/help/de/index.html");
        QTest::newRow("English pages only") << false << QStringLiteral("/help/index.html");
    }
    void helpOpensInTheProgramsLanguage() {
        QFETCH(bool, germanPages);
        QFETCH(QString, opened);
        ShellRecorder shell;
        ProgramFolders folders;
        folders.writeSettings();
        // The German pages exist only in the first row, as a folder and index page under
        // program/help/de.
        if (germanPages) {
            std::filesystem::create_directories(folders.path("program/help/de"));
            std::ofstream(folders.path("program/help/de/index.html")) << "<html>Inhalt</html>";
        }
        const std::unique_ptr<TFMain> window = StartMainWindow(folders);
        // Index1 is the help-contents action; the ShellRecorder records every path handed to the
        // desktop.
        window->Index1->trigger();
        // Exactly one open: the program folder followed by the row's page path.
        QCOMPARE(shell.opened,
                 (std::vector<std::string>{folders.program() + opened.toStdString()}));
    }

    // Qt's own texts come from Qt's catalogue, which Debian installs beside Qt.
    void qtsOwnTextsAreGerman() {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // The & mnemonic marker is removed because a translation may place it anywhere in the
        // word.
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Abbrechen"));
    }

    // Numbers and times shown to the user take the German forms; stored forms stay as they are.
    void numbersAndTimesInGermanForm() {
        char progress[64];
        // 4882 KiB done of 9764 KiB: the amount shows with a German thousands dot, and 4882/9764
        // is exactly 50 percent.
        FormatProgress(progress, sizeof progress, 4882LL * 1024, 9764LL * 1024);
        QCOMPARE(QString::fromUtf8(progress), QStringLiteral("4.882 KB - 50%"));
        // Only day.month at the start and the time at the end are checked, leaving the form of the
        // year open.
        const QString time = QString::fromUtf8(ShownTime("2026-12-13 10:05"));
        QVERIFY2(time.startsWith(QStringLiteral("13.12.")) &&
                     time.endsWith(QStringLiteral("10:05")),
                 qPrintable(time));
        // Text that is not a time is returned as given.
        QCOMPARE(ShownTime("not a time"), QByteArray("not a time"));
    }

    // A message box reads German and keeps the values it is given.
    void messagesAreGermanWithTheirValues() {
        ShellRecorder shell;
        // The path is put into the translated message, while the caption stays untranslated.
        AppMessageBox(MbOk, AppTitle, OpenFolderFailedMessage, "/srv/videos");
        QCOMPARE(shell.boxes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(shell.boxes[0].text),
                 QStringLiteral("Der Ordner /srv/videos konnte nicht geöffnet werden"));
        QCOMPARE(QString::fromStdString(shell.boxes[0].caption), QStringLiteral("Vidferry"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
