// An icon that reads its file on first use answers, draws and streams exactly like a plain icon
// of the same file, and reads the file only when first used.

#include <core/lazyiconengine.h>

#include <QtTest>

#include <QBuffer>
#include <QDataStream>
#include <QIcon>
#include <QImage>
#include <QPainter>

using Core::Internal::LazyIconEngine;

class tst_LazyIconEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAnswers_data();
    void sameAnswers();
    void readsTheFileOnFirstUse();
    void copiesKeepTheirOwnPixmaps();
    void noFileGivesTheNullIcon();

private:
    QTemporaryDir m_dir;
    QString m_wideFile;
};

// The canvas stays at 48 by 48 whatever the rectangle, so pixels painted outside the rectangle, or
// placed differently inside it, make the comparison fail as well.
static QImage drawn(const QIcon &icon, const QRect &rect, QIcon::Mode mode)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    return image;
}

// Two icons count as equal in a stream when they write the same bytes, which covers the engine's
// name and data, not just how the icon looks.
static QByteArray streamed(const QIcon &icon)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << icon;
    return data;
}

void tst_LazyIconEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Wider than high, with a pattern, so that fitting, scaling and placing all show.
    QImage image(24, 12, QImage::Format_ARGB32);
    // The factors keep the channels in range: x ends at 23 and gives 230, y ends at 11 and gives
    // 220. Blue flips from pixel to pixel, so a shift by one shows.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 10, y * 20, (x + y) % 2 ? 255 : 0, 255));
    }
    m_wideFile = m_dir.filePath(QLatin1String("wide.png"));
    QVERIFY(image.save(m_wideFile));
}

void tst_LazyIconEngine::sameAnswers_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("readable");
    QTest::newRow("file") << QString() << true; // the generated file, set in the test
    QTest::newRow("resource") << QStringLiteral(":/core/images/next.png") << true;
    QTest::newRow("window icon") << QStringLiteral(":/core/images/logo/128/veltranix.png") << true;
    QTest::newRow("missing") << QStringLiteral(":/core/images/no-such-image.png") << false;
    QTest::newRow("not an image") << QStringLiteral(":/core/editormanager/BinFiles.mimetypes.xml")
                                  << false;
}

void tst_LazyIconEngine::sameAnswers()
{
    QFETCH(QString, fileName);
    QFETCH(bool, readable);
    if (fileName.isEmpty())
        fileName = m_wideFile;
    const QIcon plain(fileName);
    // Checks the row itself first. If a resource vanished from the build, both icons would be
    // empty and agree on everything below without proving anything.
    QCOMPARE(plain.availableSizes().isEmpty(), !readable);
    const QIcon lazy = LazyIconEngine::icon(fileName);

    QCOMPARE(lazy.isNull(), plain.isNull());
    QCOMPARE(lazy.name(), plain.name());
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected }) {
        QCOMPARE(lazy.availableSizes(mode), plain.availableSizes(mode));
        // The sizes lie below and above the 24 by 12 image. At 8 by 8 it has to shrink to 8 by 4,
        // while at 200 by 200 it keeps its own size, since icons are not enlarged.
        for (const QSize &size : { QSize(8, 8), QSize(16, 16), QSize(32, 20), QSize(200, 200) }) {
            QCOMPARE(lazy.actualSize(size, mode), plain.actualSize(size, mode));
            QCOMPARE(lazy.pixmap(size, mode).toImage(), plain.pixmap(size, mode).toImage());
        }
        // The rectangles cover a square with room to spare, an offset one higher than wide, and
        // one smaller than the generated image, so centring and shrinking are both compared.
        for (const QRect &rect : { QRect(0, 0, 48, 48), QRect(3, 5, 16, 30), QRect(2, 2, 9, 4) })
            QCOMPARE(drawn(lazy, rect, mode), drawn(plain, rect, mode));
    }

    // Stored and read back, it is the plain icon.
    const QByteArray data = streamed(lazy);
    QCOMPARE(data, streamed(plain));
    QDataStream in(data);
    QIcon read;
    in >> read;
    QCOMPARE(read.isNull(), plain.isNull());
    QCOMPARE(read.pixmap(16, 16).toImage(), plain.pixmap(16, 16).toImage());
}

void tst_LazyIconEngine::readsTheFileOnFirstUse()
{
    const QString fileName = m_dir.filePath(QLatin1String("later.png"));
    const QIcon lazy = LazyIconEngine::icon(fileName);
    // Made before the file exists: an icon that read it at once would stay empty.
    QVERIFY(QFile::copy(m_wideFile, fileName));
    // The first question put to the icon comes after the copy, so this call has to find the file.
    QVERIFY(!lazy.isNull());
    QCOMPARE(lazy.availableSizes(), QList<QSize>({ QSize(24, 12) }));
    QCOMPARE(lazy.pixmap(24, 12).toImage(), QIcon(m_wideFile).pixmap(24, 12).toImage());

    // Once read, it keeps what it read.
    QVERIFY(QFile::remove(fileName));
    QVERIFY(!lazy.isNull());
    // The expected picture comes from the source file, because the copy that the icon read is gone
    // by now.
    QCOMPARE(lazy.pixmap(24, 12).toImage(), QIcon(m_wideFile).pixmap(24, 12).toImage());
}

void tst_LazyIconEngine::copiesKeepTheirOwnPixmaps()
{
    const QIcon lazy = LazyIconEngine::icon(m_wideFile);
    QIcon copy = lazy;
    QPixmap red(10, 10);
    red.fill(Qt::red);
    // Adding a pixmap detaches the copy from the icon it shared its engine with. If the clone
    // still shared state, the red size would turn up in the first icon below.
    copy.addPixmap(red);
    QCOMPARE(copy.availableSizes(), QList<QSize>({ QSize(24, 12), QSize(10, 10) }));
    QCOMPARE(copy.pixmap(10, 10).toImage(), red.toImage());
    QCOMPARE(lazy.availableSizes(), QList<QSize>({ QSize(24, 12) }));
    // A copy of the changed copy starts from everything that copy holds.
    QIcon second = copy;
    QPixmap blue(6, 6);
    blue.fill(Qt::blue);
    second.addPixmap(blue);
    QCOMPARE(second.availableSizes(), QList<QSize>({ QSize(24, 12), QSize(10, 10), QSize(6, 6) }));
    // The copy must not gain the blue size, just as the first icon did not gain the red one.
    QCOMPARE(copy.availableSizes(), QList<QSize>({ QSize(24, 12), QSize(10, 10) }));

    QIcon withFile = LazyIconEngine::icon(m_wideFile);
    // A file added later must join the sizes of the lazily read one, in the order a plain icon
    // reports.
    withFile.addFile(QLatin1String(":/core/images/next.png"));
    QIcon plain(m_wideFile);
    plain.addFile(QLatin1String(":/core/images/next.png"));
    QCOMPARE(withFile.availableSizes(), plain.availableSizes());
}

void tst_LazyIconEngine::noFileGivesTheNullIcon()
{
    const QIcon icon = LazyIconEngine::icon(QString());
    QVERIFY(icon.isNull());
    // An engine that holds nothing could also answer isNull() with true. Equal bytes show that no
    // trace of such an engine is written.
    QCOMPARE(streamed(icon), streamed(QIcon()));
}

QTEST_MAIN(tst_LazyIconEngine)

#include "tst_lazyiconengine.moc"
