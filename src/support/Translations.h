// The program's texts in the user's language: Vidferry's own catalogue (built into the program)
// and Qt's catalogue of its standard texts (from the system's Qt translations), chosen from the
// user's languages (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG) at start. English needs none.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QCoreApplication;

// The folder inside the program's resources that holds the compiled catalogues.
inline constexpr char TranslationsResourceFolder[] = ":/i18n";

// The first of the user's languages, in order, that the program speaks: "de", "fr", "es",
// "pt_BR", or "" for English (the program's own texts) when English comes first or no language
// the program has a catalogue for is asked for.
QString ChosenLanguage(const QStringList& userLanguages);

// text in the user's language, as UTF-8 for the code that builds its texts in char buffers.
QByteArray TranslatedUtf8(const char* context, const char* text);

// Whether the program speaks a translation; numbers shown to the user then take the locale's form
// too (English keeps its texts exactly as they are).
bool TranslationInUse();

// A whole number as the user reads it: grouped the locale's way (4.882 in German) while a
// translation is in use, plain digits otherwise. Never for files or machine-read output.
QByteArray ShownNumber(long long number);
// tenths / 10 with one decimal, the locale's decimal sign while a translation is in use.
QByteArray ShownTenths(long long tenths);

// A time stored as "yyyy-MM-dd HH:mm", shown in the locale's short form while a translation is in
// use; anything else as it is.
QByteArray ShownTime(const QByteArray& stored);

// Loads and installs both catalogues for the user's languages; the translators belong to app.
// Returns the language chosen ("" for English).
QString InstallTranslations(QCoreApplication& app);
