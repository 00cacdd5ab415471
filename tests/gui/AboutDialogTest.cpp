#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>

#include "ModalDriver.h"
#include "app/AboutDialog.h"
#include "support/FixedTexts.h"

namespace {

enum class CloseBy { OkButton, Enter, Escape, CloseBox };

} // namespace

Q_DECLARE_METATYPE(CloseBy)

class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void commandShowsTheProgramsAboutText() {
        QString caption, text;
        int helpContext = 0;
        bool wraps = true;
        WhenModalOpens<TFAbout>([&](TFAbout* box) {
            caption = box->windowTitle();
            text = box->Id1->text();
            wraps = box->Id1->wordWrap();
            helpContext = box->property("helpContext").toInt();
            box->accept();
        });
        AboutCommand();
        QCOMPARE(caption, QString::fromLatin1(AboutCaption));
        QCOMPARE(text, QString::fromUtf8(AboutText));
        QVERIFY(!wraps);
        QCOMPARE(helpContext, 50);
        for (const char* needed : {"Vidferry", VersionText, "FFmpeg", "Qt", "libcurl", "LGPL"})
            QVERIFY2(text.contains(QString::fromLatin1(needed)), needed);
    }

    void extractorLineNamesItsVersion() {
        QCOMPARE(AboutExtractorLine("/usr/bin/yt-dlp", "2023.03.04"),
                 std::string("Finds videos with\nyt-dlp 2023.03.04"));
        QCOMPARE(AboutExtractorLine("/usr/bin/yt-dlp", ""), std::string(AboutExtractorText));
        QCOMPARE(AboutExtractorLine("", "2023.03.04"), std::string(AboutNoExtractorText));
    }

    void theExtractorLineFollowsTheAboutText() {
        QString text;
        WhenModalOpens<TFAbout>([&](TFAbout* box) {
            text = box->Id1->text();
            box->accept();
        });
        AboutCommand(nullptr, AboutExtractorLine("/usr/bin/yt-dlp", "2023.03.04"));
        QCOMPARE(text, QString::fromUtf8(AboutText) +
                           QStringLiteral("\n\nFinds videos with\nyt-dlp 2023.03.04"));
        // Each form of the line fits the box, which keeps its size.
        for (const std::string& line : {AboutExtractorLine("/usr/bin/yt-dlp", "2023.03.04"),
                                        AboutExtractorLine("/usr/bin/yt-dlp", ""),
                                        AboutExtractorLine("", "")}) {
            TFAbout box;
            box.Id1->setText(QString::fromUtf8(AboutText) + QStringLiteral("\n\n") +
                             QString::fromStdString(line));
            box.Id1->adjustSize();
            QVERIFY2(box.Id1->geometry().right() < box.width(), line.c_str());
            QVERIFY2(box.Id1->geometry().bottom() < box.BitBtn1->geometry().top(), line.c_str());
        }
    }

    void theAboutTextFitsTheBox() {
        TFAbout box;
        box.Id1->setText(QString::fromUtf8(AboutText));
        box.Id1->adjustSize();
        QVERIFY(box.Id1->geometry().right() < box.width());
        QVERIFY(box.Id1->geometry().bottom() < box.BitBtn1->geometry().top());
    }

    void aLongLineRunsPastTheRightEdge() {
        const std::string longLine = "short\n" + std::string(120, 'W');
        QRect label;
        QSize size;
        WhenModalOpens<TFAbout>([&](TFAbout* box) {
            label = box->Id1->geometry();
            size = box->size();
            box->accept();
        });
        TFAbout box;
        ShowAbout(&box, "Caption", longLine.c_str(), 50);
        QCOMPARE(size, QSize(277, 248));
        QVERIFY(label.right() > size.width());
        QCOMPARE(label.topLeft(), QPoint(64, 20));
    }

    void everyWayOfClosingCloses_data() {
        QTest::addColumn<CloseBy>("closeBy");
        QTest::newRow("OK") << CloseBy::OkButton;
        QTest::newRow("Enter") << CloseBy::Enter;
        QTest::newRow("Esc") << CloseBy::Escape;
        QTest::newRow("close box") << CloseBy::CloseBox;
    }
    void everyWayOfClosingCloses() {
        QFETCH(CloseBy, closeBy);
        bool closed = false;
        WhenModalOpens<TFAbout>([&](TFAbout* box) {
            switch (closeBy) {
            case CloseBy::OkButton:
                QTest::mouseClick(box->BitBtn1, Qt::LeftButton);
                break;
            case CloseBy::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case CloseBy::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case CloseBy::CloseBox:
                box->close();
                break;
            }
            closed = !box->isVisible();
        });
        TFAbout box;
        ShowAbout(&box, "Caption", "Text", 50);
        QVERIFY(closed);
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
