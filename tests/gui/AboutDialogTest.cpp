/*
 * Qt Test suite for the About dialog, TFAbout. It checks the caption, text and help context that
 * AboutCommand shows, and how AboutExtractorLine composes the extractor's lines from path, version
 * and last update. It also checks that SetAboutText keeps the box's width, that ShowAbout leaves
 * an overlong line past the right edge, and that every way of closing ends accepted. Tests that
 * show the dialog modally first register a WhenModalOpens callback, which reads or closes the box
 * so that the blocking call can return.
 */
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

// Registers CloseBy with Qt's meta-type system, so that it can be a QTest data column read by
// QFETCH.
Q_DECLARE_METATYPE(CloseBy)

class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Values are captured inside the callback while the dialog is open. wraps starts true and
    // helpContext 0, so the checks fail if the callback never ran.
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
        // Besides the exact match, each of these names must appear in the text, the version text
        // included.
        for (const char* needed : {"Vidferry", VersionText, "FFmpeg", "Qt", "libcurl", "LGPL"})
            QVERIFY2(text.contains(QString::fromLatin1(needed)), needed);
    }

    // With a version, the line names the extractor and then its path. An empty version falls back
    // to AboutExtractorText plus the path. An empty path gives only AboutNoExtractorText, whatever
    // the version.
    void extractorLineNamesItsVersionPathAndLastUpdate() {
        QCOMPARE(AboutExtractorLine("/usr/bin/yt-dlp", "2023.03.04"),
                 std::string("Finds videos with\nyt-dlp 2023.03.04\n/usr/bin/yt-dlp"));
        QCOMPARE(AboutExtractorLine("/usr/bin/yt-dlp", ""),
                 std::string(AboutExtractorText) + "\n/usr/bin/yt-dlp");
        QCOMPARE(AboutExtractorLine("", "2023.03.04"), std::string(AboutNoExtractorText));
        const std::string own = "/home/me/Vidferry/bin/yt-dlp";
        struct Case {
            std::string lastUpdate;
            std::string shown;
        };
        // Each last-update note keeps its date and time and is cut to a short verdict: an install,
        // an already-current note, or a refusal pointing to Settings.
        const Case cases[] = {
            {"2026-12-13 20:40  Installed yt-dlp 2030.01.01 at " + own + ".",
             "2026-12-13 20:40\ninstalled a new copy"},
            {"2026-12-13 20:40  The extractor is already current: yt-dlp 2030.01.01 at " + own +
                 ".",
             "2026-12-13 20:40\nalready current"},
            {"2026-12-13 20:40  Not updated: yt-dlp could not be fetched: the server sent 10 of 20 "
             "bytes; the old copy is kept.",
             "2026-12-13 20:40\nrefused: Settings say why"},
        };
        // The third argument appends a "Last update:" line after the path.
        for (const Case& row : cases)
            QCOMPARE(AboutExtractorLine(own.c_str(), "2030.01.01", row.lastUpdate),
                     "Finds videos with\nyt-dlp 2030.01.01\n" + own +
                         "\nLast update: " + row.shown);
    }

    void theExtractorLineFollowsTheAboutText() {
        QString text;
        WhenModalOpens<TFAbout>([&](TFAbout* box) {
            text = box->Id1->text();
            box->accept();
        });
        AboutCommand(nullptr, AboutExtractorLine("/usr/bin/yt-dlp", "2023.03.04"));
        // The extractor line follows AboutText after a blank line, that is after two newlines.
        QCOMPARE(text,
                 QString::fromUtf8(AboutText) +
                     QStringLiteral("\n\nFinds videos with\nyt-dlp 2023.03.04\n/usr/bin/yt-dlp"));
        // Each form of the line fits the box, which keeps its width and grows downwards when the
        // lines need it.
        const char* own = "/home/user.name/.local/share/Vidferry/bin/yt-dlp";
        // Four forms are checked: full, without a version, without a path, and a long own path
        // with a long version and a last update.
        for (const std::string& line :
             {AboutExtractorLine("/usr/bin/yt-dlp", "2023.03.04"),
              AboutExtractorLine("/usr/bin/yt-dlp", ""), AboutExtractorLine("", ""),
              AboutExtractorLine(own, "2030.12.31.123456",
                                 "2026-12-13 20:40  Not updated: it was not good.")}) {
            TFAbout box;
            const QSize designed = box.size();
            // After SetAboutText, the box must keep its designed width and may only grow in
            // height. The label must stay left of the right edge and above BitBtn1.
            SetAboutText(&box, (std::string(AboutText) + "\n\n" + line).c_str());
            QCOMPARE(box.width(), designed.width());
            QVERIFY(box.height() >= designed.height());
            QVERIFY2(box.Id1->geometry().right() < box.width(), line.c_str());
            QVERIFY2(box.Id1->geometry().bottom() < box.BitBtn1->geometry().top(), line.c_str());
        }
    }

    void theAboutTextFitsTheBox() {
        TFAbout box;
        box.Id1->setText(QString::fromUtf8(AboutText));
        // adjustSize fits the label to its text, so its geometry shows the text's real extent.
        box.Id1->adjustSize();
        QVERIFY(box.Id1->geometry().right() < box.width());
        QVERIFY(box.Id1->geometry().bottom() < box.BitBtn1->geometry().top());
    }

    // ShowAbout keeps the box at 277 by 248 with the label at 64,20. A 120-character line without
    // breaks therefore pushes the label past the box's right edge.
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

    // One row for each way of closing; everyWayOfClosingCloses runs once per row.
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
            // Visibility is read inside the callback, right after the close action, while
            // ShowAbout is still blocked.
            closed = !box->isVisible();
        });
        TFAbout box;
        ShowAbout(&box, "Caption", "Text", 50);
        QVERIFY(closed);
        // Every way, Escape and the close box included, must end with the result Accepted.
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

// QTEST_MAIN supplies main with an application object and runs each private slot as a test.
QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
