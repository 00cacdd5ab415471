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

namespace {

constexpr int AboutTextSize = 4000;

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

    BitBtn1 = PlaceButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&OK"), 190, 212, 75, 25,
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
    box->setWindowTitle(QString::fromUtf8(caption));
    SetHelpContext(box, helpContext);
    box->Id1->setWordWrap(false);
    box->Id1->setText(QString::fromUtf8(text));
    box->Id1->adjustSize();
    box->exec();
}

std::string AboutExtractorLine(const char* extractorPath, const std::string& version) {
    if (extractorPath == nullptr || extractorPath[0] == '\0') return AboutNoExtractorText;
    // Until the extractor has answered (it is asked once at start-up) its version is not shown.
    return version.empty() ? std::string(AboutExtractorText)
                           : std::string(AboutExtractorText) + " " + version;
}

void AboutCommand(QWidget* owner, const std::string& extractorLine) {
    auto text = std::make_unique<char[]>(AboutTextSize + 1);
    StrCopyN(text.get(), AboutText, AboutTextSize);
    if (!extractorLine.empty()) {
        StrCatN(text.get(), "\n\n", AboutTextSize);
        StrCatN(text.get(), extractorLine.c_str(), AboutTextSize);
    }
    TFAbout box(owner != nullptr ? owner : QApplication::activeWindow());
    ShowAbout(&box, AboutCaption, text.get(), AboutHelpContext);
}
