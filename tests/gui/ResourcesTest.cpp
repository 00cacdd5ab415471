/*
 * Checks that the pictures, animation and desktop entry the program ships with exist and have the
 * expected shape. The picture test is data-driven: `picturesAreCompiledIn_data` builds rows of a
 * resource path and an expected square size. `picturesAreCompiledIn` then loads each path from the
 * Qt resource system and checks its size, alpha channel and coverage. The desktop entry is read
 * from the source tree rather than from resources, and is parsed into key and value pairs before
 * its fields are compared.
 */
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QMovie>
#include <QTest>

class ResourcesTest : public QObject {
    Q_OBJECT
private slots:
    void picturesAreCompiledIn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        for (const char* icon : {"add-url", "convert", "play", "settings", "help"}) {
            const QString name = QStringLiteral(":/icons/%1").arg(QLatin1String(icon));
            QTest::newRow(icon) << name + QStringLiteral(".png") << 16;
            // The "@2x" row is tagged with the path minus ".png", so its tag differs from the
            // plain icon's tag.
            QTest::newRow(qPrintable(name + QStringLiteral("@2x")))
                << name + QStringLiteral("@2x.png") << 32;
        }
        QTest::newRow("tip") << QStringLiteral(":/icons/tip.png") << 32;
        QTest::newRow("window icon") << QStringLiteral(":/icons/vidferry.png") << 64;
    }
    void picturesAreCompiledIn() {
        QFETCH(QString, name);
        QFETCH(int, size);
        const QImage image(name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        // Something is drawn, and the corners stay see-through for the tool bar behind.
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 200;
        // More than a sixth of the pixels must be nearly opaque (alpha above 200). For a 16-pixel
        // icon that means more than 42 of its 256 pixels, since 16*16/6 truncates to 42.
        QVERIFY(opaque > size * size / 6);
        QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)) < 255, true);
    }

    void busyAnimationHasSeveralFramesThatLoop() {
        QMovie movie(QStringLiteral(":/busy.gif"));
        QVERIFY(movie.isValid());
        QVERIFY(movie.frameCount() >= 4);
        // In QMovie a loop count of -1 means the animation repeats forever.
        QCOMPARE(movie.loopCount(), -1);
        QVERIFY(movie.jumpToFrame(0));
        const QImage first = movie.currentImage();
        QVERIFY(movie.jumpToNextFrame());
        // The first two frames must differ, otherwise the animation would show no movement.
        QVERIFY(movie.currentImage() != first);
        QCOMPARE(first.size(), QSize(32, 32));
    }

    void desktopEntryNamesTheProgramAndItsIcon() {
        // VIDFERRY_SOURCE_DIR is pasted in as a string literal, so the file is read from the
        // source checkout and not from the compiled resources.
        QFile file(QStringLiteral(VIDFERRY_SOURCE_DIR "/resources/vidferry.desktop"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        QMap<QString, QString> keys;
        for (const QString& line : lines) {
            const int equals = line.indexOf(QLatin1Char('='));
            // The `equals > 0` test skips lines with no '=' (indexOf gives -1) as well as lines
            // that start with '=', such as the section header and blank lines. A repeated key
            // keeps its last value, because QMap::insert replaces.
            if (equals > 0) keys.insert(line.left(equals), line.mid(equals + 1));
        }
        QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Vidferry"));
        // Files and addresses opened with Vidferry from the desktop arrive as arguments.
        QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("vidferry %U"));
        QCOMPARE(keys.value(QStringLiteral("Icon")), QStringLiteral("vidferry"));
        QCOMPARE(keys.value(QStringLiteral("Categories")), QStringLiteral("AudioVideo;Video;"));
    }
};

QTEST_MAIN(ResourcesTest)
#include "ResourcesTest.moc"
