#include "app/AboutDialog.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <memory>

#include "app/DialogLook.h"
#include "app/ShellHelpers.h"
#include "support/FixedTexts.h"
#include "support/Strings.h"
#include "support/Translations.h"

namespace {

constexpr int AboutTextSize = 4000;

std::string Shown(const char* text) {
    return QCoreApplication::translate("About", text).toStdString();
}

// The catalogue holds the About text with its version left open, as the source of the fixed
// texts has it: the number is put back after the look-up.
QByteArray ShownAboutText() {
    const QString open = QString::fromUtf8(AboutText).replace(QString::fromUtf8(VersionText),
                                                              QStringLiteral("@PROJECT_VERSION@"));
    return QCoreApplication::translate("About", open.toUtf8().constData())
        .replace(QStringLiteral("@PROJECT_VERSION@"), QString::fromUtf8(VersionText))
        .toUtf8();
}

constexpr int AboutTextGap = 8;
constexpr std::size_t AboutPathLength = 34;

// The box keeps its width: the last update's date and how it ended, its whole line is in Options.
std::string ShortUpdateResult(const std::string& line) {
    const std::size_t gap = line.find("  ");
    const std::string when =
        ShownTime(QByteArray::fromStdString(line.substr(0, gap))).toStdString();
    const std::string what = gap == std::string::npos ? std::string() : line.substr(gap + 2);
    if (what.rfind("Installed", 0) == 0)
        return when + "\n" + Shown(QT_TRANSLATE_NOOP("About", "installed a new copy"));
    if (what.rfind("The extractor is already current", 0) == 0)
        return when + "\n" + Shown(QT_TRANSLATE_NOOP("About", "already current"));
    return when + "\n" + Shown(QT_TRANSLATE_NOOP("About", "refused: Settings say why"));
}

} // namespace

TFAbout::TFAbout(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FAbout"));
    MakeFixedDialog(this, 277, 248);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 12, 32, 32);
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/vidferry.png")).pixmap(32, 32));

    Id1 = new QLabel(this);
    Id1->setObjectName(QStringLiteral("Id1"));
    Id1->setTextFormat(Qt::PlainText);
    Id1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Id1->move(64, 20);

    BitBtn1 = PlaceButton(this, QStringLiteral("BitBtn1"), tr("&OK"), 190, 212, 75, 25,
                          QStyle::SP_DialogOkButton);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn1->setFocus();
    InstallHelpKey(this);
}

void TFAbout::reject() {
    accept();
}

void ShowAbout(TFAbout* box, const char* caption, const char* text, int helpContext) {
    box->setWindowTitle(QCoreApplication::translate("About", caption));
    SetHelpContext(box, helpContext);
    SetAboutText(box, text);
    box->exec();
}

void SetAboutText(TFAbout* box, const char* text) {
    box->Id1->setWordWrap(false);
    box->Id1->setText(QString::fromUtf8(text));
    box->Id1->adjustSize();
    // The extractor's lines below the About text may need more height than the box has: the box
    // grows downwards by that much, never narrower or shorter than its own size.
    const int overlap = box->Id1->geometry().bottom() + AboutTextGap - box->BitBtn1->y();
    if (overlap > 0) {
        box->setFixedHeight(box->height() + overlap);
        box->BitBtn1->move(box->BitBtn1->x(), box->BitBtn1->y() + overlap);
    }
}

std::string AboutExtractorLine(const char* extractorPath, const std::string& version,
                               const std::string& lastUpdate) {
    std::string text = Shown(AboutNoExtractorText);
    if (extractorPath != nullptr && extractorPath[0] != '\0') {
        // Until the extractor has answered (it is asked once at start-up) its version is not
        // shown.
        text =
            version.empty() ? Shown(AboutExtractorText) : Shown(AboutExtractorText) + " " + version;
        // A long path keeps its end, which names the copy; the box keeps its width.
        const std::string path = extractorPath;
        text += "\n" + (path.size() <= AboutPathLength
                            ? path
                            : "..." + path.substr(path.size() - (AboutPathLength - 3)));
    }
    if (!lastUpdate.empty())
        text += "\n" + Shown(QT_TRANSLATE_NOOP("About", "Last update: ")) +
                ShortUpdateResult(lastUpdate);
    return text;
}

void AboutCommand(QWidget* owner, const std::string& extractorLine) {
    auto text = std::make_unique<char[]>(AboutTextSize + 1);
    StrCopyN(text.get(), ShownAboutText().constData(), AboutTextSize);
    if (!extractorLine.empty()) {
        StrCatN(text.get(), "\n\n", AboutTextSize);
        StrCatN(text.get(), extractorLine.c_str(), AboutTextSize);
    }
    TFAbout box(owner != nullptr ? owner : QApplication::activeWindow());
    ShowAbout(&box, AboutCaption, text.get(), AboutHelpContext);
}
