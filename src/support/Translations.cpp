/*
 * Picks the first of the user's languages that has a catalogue among the program's resources. It
 * installs that catalogue, then Qt's own for the same language, and records in an atomic flag
 * whether the program's catalogue took. The Shown functions read that flag to choose between plain
 * formatting and the system locale's, so their output changes only after InstallTranslations has
 * run.
 */
#include "support/Translations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <atomic>

namespace {

// "de" gives ":/i18n/vidferry_de.qm".
QString CataloguePath(const QString& language) {
    return QStringLiteral("%1/vidferry_%2.qm")
        .arg(QString::fromLatin1(TranslationsResourceFolder), language);
}

// "pt-BR", "pt_BR.UTF-8" and "de-DE" as the catalogues are named: "pt_BR", "de_DE".
QString CatalogueName(QString language) {
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    // "sr@latin" gives "sr", and a name with neither '.' nor '@' passes whole.
    return language.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
}

// Set once by InstallTranslations; nothing else is published through it, hence the relaxed loads
// and stores.
std::atomic<bool> translationInUse{false};

bool Install(QCoreApplication& app, const QString& path) {
    auto* translator = new QTranslator(&app);
    // A translator that fails to load or install is deleted at once rather than left to app.
    if (translator->load(path) && QCoreApplication::installTranslator(translator)) return true;
    delete translator;
    return false;
}

} // namespace

QString ChosenLanguage(const QStringList& userLanguages) {
    for (const QString& asked : userLanguages) {
        const QString name = CatalogueName(asked);
        const QString language = name.section(QLatin1Char('_'), 0, 0);
        // "C.UTF-8" reduces to "C". An English entry ends the search even when a later language
        // has a catalogue.
        if (language == QLatin1String("en") || language == QLatin1String("C")) return {};
        // The country's own catalogue first (pt_BR), then the language's (de for de_AT).
        for (const QString& candidate : {name, language})
            if (!candidate.isEmpty() && QFileInfo::exists(CataloguePath(candidate)))
                return candidate;
    }
    return {};
}

bool TranslationInUse() {
    return translationInUse.load(std::memory_order_relaxed);
}

QByteArray ShownNumber(long long number) {
    if (!TranslationInUse()) return QByteArray::number(number);
    return QLocale().toString(number).toUtf8();
}

QByteArray ShownTenths(long long tenths) {
    // 47 gives "4.7"; with a German locale the translated form is "4,7".
    const QByteArray plain =
        QByteArray::number(tenths / 10) + '.' + QByteArray::number(tenths % 10);
    if (!TranslationInUse()) return plain;
    return QLocale().toString(static_cast<double>(tenths) / 10.0, 'f', 1).toUtf8();
}

QByteArray ShownTime(const QByteArray& stored) {
    if (!TranslationInUse()) return stored;
    const QDateTime time =
        QDateTime::fromString(QString::fromLatin1(stored), QStringLiteral("yyyy-MM-dd HH:mm"));
    // A text not in that form comes back unchanged.
    if (!time.isValid()) return stored;
    return QLocale().toString(time, QLocale::ShortFormat).toUtf8();
}

QByteArray TranslatedUtf8(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toUtf8();
}

QString InstallTranslations(QCoreApplication& app) {
    const QString language = ChosenLanguage(QLocale::system().uiLanguages());
    if (language.isEmpty()) return {};
    // If the program's catalogue fails, Qt's is still tried and the language still returned, but
    // numbers and times stay plain.
    if (Install(app, CataloguePath(language)))
        translationInUse.store(true, std::memory_order_relaxed);
    // Qt's texts (standard buttons, the file dialog, --help's headings), where Debian's
    // qt6-translations-l10n put them; a program without them still speaks its own texts.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // For pt_BR this tries qtbase_pt_BR.qm, then qtbase_pt.qm, stopping at the first that
    // installs.
    for (const QString& candidate : {language, language.section(QLatin1Char('_'), 0, 0)})
        if (Install(app, QDir(qtFolder).filePath(QStringLiteral("qtbase_%1.qm").arg(candidate))))
            break;
    return language;
}
