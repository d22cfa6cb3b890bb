/*
 * Checks which files the shared icon provider paints an overlay on, and that the others keep the
 * plain icon. A test creates small files in one temporary folder, registers coloured square icons
 * for a suffix or a MIME type, asks the provider for the file's icon and compares the rendered
 * pixels. The references are a plain QFileIconProvider, the style's standard icon or a second
 * overlaid file. Registrations live in the singleton, so it is deleted after each test and data
 * row, and the next call of instance() starts without overlays.
 */
#include <core/fileiconprovider.h>
#include <core/mimeglobpattern.h>
#include <core/mimetype.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;

// The provider is one object per process, so this executable has it to itself.
class tst_FileIconProvider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noRegistration();
    void overlayBySuffix_data();
    void overlayBySuffix();
    void replacingAnOverlay();
    void invalidRegistration();
    void overlayForMimeType();
    void overlayIconPaintsOnTop();

private:
    static QIcon colouredIcon(const QColor &colour);
    QString touch(const QString &name);

    QTemporaryDir m_dir;
    QIcon m_red;
};

QIcon tst_FileIconProvider::colouredIcon(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The path is returned even if the file could not be opened, so a failure shows up only in the
// checks that follow. An existing file of that name is truncated and rewritten.
QString tst_FileIconProvider::touch(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
    return path;
}

void tst_FileIconProvider::init()
{
    m_red = colouredIcon(Qt::red);
}

void tst_FileIconProvider::cleanup()
{
    delete FileIconProvider::instance(); // the destructor clears the singleton
}

void tst_FileIconProvider::noRegistration()
{
    FileIconProvider *provider = FileIconProvider::instance();
    QCOMPARE(FileIconProvider::instance(), provider);
    const QFileInfo fi(touch(QLatin1String("main.cpp")));
    const QIcon icon = provider->icon(fi);
    QVERIFY(!icon.isNull());
    // QIcon has no comparison, so both icons are rendered at one size and compared as images.
    QCOMPARE(icon.pixmap(16).toImage(), QFileIconProvider().icon(fi).pixmap(16).toImage());
}

void tst_FileIconProvider::overlayBySuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<bool>("overlay");
    QTest::newRow("suffix") << "main.cpp" << false << true;
    QTest::newRow("suffix is case-sensitive") << "MAIN.CPP" << false << false;
    // The name ends in a registered suffix, but a folder must not get the overlay of a file.
    QTest::newRow("directory") << "src.cpp" << true << false;
    // Only the part after the last dot counts: "gz" is registered, "tar.gz" is not.
    QTest::newRow("last suffix") << "archive.tar.gz" << false << true;
    QTest::newRow("no suffix") << "Makefile" << false << false;
    QTest::newRow("other suffix") << "main.h" << false << false;
}

void tst_FileIconProvider::overlayBySuffix()
{
    QFETCH(QString, name);
    QFETCH(bool, directory);
    FileIconProvider *provider = FileIconProvider::instance();
    provider->registerIconOverlayForSuffix(m_red, QLatin1String("cpp"));
    provider->registerIconOverlayForSuffix(m_red, QLatin1String("gz"));
    const QString path = m_dir.filePath(name);
    if (directory)
        QVERIFY(QDir().mkpath(path));
    else
        touch(name);
    const QFileInfo fi(path);
    // The reference is a second .cpp file. The .gz row can match it too, because the same red icon
    // is registered for both suffixes.
    const QImage overlaid
        = provider->icon(QFileInfo(touch(QLatin1String("other.cpp")))).pixmap(16).toImage();
    const QImage got = provider->icon(fi).pixmap(16).toImage();
    QTEST(got == overlaid, "overlay");
    // In the "suffix" row both images come from .cpp files and would be equal even without an
    // overlay, so this row also looks at the centre pixel.
    if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "suffix")
        return;
    // The overlay is the red icon painted over the generic file icon.
    QCOMPARE(QColor(got.pixel(8, 8)), QColor(Qt::red));
}

void tst_FileIconProvider::replacingAnOverlay()
{
    FileIconProvider *provider = FileIconProvider::instance();
    const QFileInfo fi(touch(QLatin1String("main.cpp")));
    provider->registerIconOverlayForSuffix(m_red, QLatin1String("cpp"));
    QCOMPARE(QColor(provider->icon(fi).pixmap(16).toImage().pixel(8, 8)), QColor(Qt::red));
    // The icon of this same file was fetched just before, so a result kept from the first
    // registration would still show red here.
    provider->registerIconOverlayForSuffix(colouredIcon(Qt::blue), QLatin1String("cpp"));
    QCOMPARE(QColor(provider->icon(fi).pixmap(16).toImage().pixel(8, 8)), QColor(Qt::blue));
}

void tst_FileIconProvider::invalidRegistration()
{
    FileIconProvider *provider = FileIconProvider::instance();
    const QFileInfo fi(touch(QLatin1String("main.cpp")));
    const QImage before = provider->icon(fi).pixmap(16).toImage();
    const QRegularExpression assertion(
        QLatin1String("!icon.isNull\\(\\) && !suffix.isEmpty\\(\\)"));
    // One ignoreMessage() call covers one message, and an expected message that never comes fails
    // the test. Two bad registrations follow, hence two calls.
    QTest::ignoreMessage(QtWarningMsg, assertion);
    QTest::ignoreMessage(QtWarningMsg, assertion);
    provider->registerIconOverlayForSuffix(QIcon(), QLatin1String("cpp"));
    provider->registerIconOverlayForSuffix(m_red, QString());
    QCOMPARE(provider->icon(fi).pixmap(16).toImage(), before);
}

void tst_FileIconProvider::overlayForMimeType()
{
    FileIconProvider *provider = FileIconProvider::instance();
    MimeType header;
    header.setType(QLatin1String("text/x-c++hdr"));
    // Each glob stands for one suffix: "*.h" gives "h" and "*.hpp" gives "hpp", and one
    // registration must cover both.
    header.setGlobPatterns(
        { MimeGlobPattern(QLatin1String("*.h"), 50), MimeGlobPattern(QLatin1String("*.hpp"), 50) });
    provider->registerIconOverlayForMimeType(m_red, header);
    QCOMPARE(QColor(provider->icon(QFileInfo(touch(QLatin1String("a.h"))))
                        .pixmap(16)
                        .toImage()
                        .pixel(8, 8)),
        QColor(Qt::red));
    QCOMPARE(QColor(provider->icon(QFileInfo(touch(QLatin1String("a.hpp"))))
                        .pixmap(16)
                        .toImage()
                        .pixel(8, 8)),
        QColor(Qt::red));

    // A type without suffix globs registers nothing.
    MimeType makefile;
    makefile.setType(QLatin1String("text/x-makefile"));
    makefile.setGlobPatterns({ MimeGlobPattern(QLatin1String("Makefile"), 50) });
    provider->registerIconOverlayForMimeType(colouredIcon(Qt::blue), makefile);
    const QFileInfo plain(touch(QLatin1String("Makefile")));
    QCOMPARE(provider->icon(plain).pixmap(16).toImage(),
        QFileIconProvider().icon(plain).pixmap(16).toImage());
}

void tst_FileIconProvider::overlayIconPaintsOnTop()
{
    QPixmap half(16, 16);
    half.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into an icon.
        QPainter p(&half);
        p.fillRect(0, 0, 8, 16, Qt::green);
    }
    const QImage result
        = FileIconProvider::overlayIcon(QStyle::SP_FileIcon, QIcon(half), QSize(16, 16)).toImage();
    QCOMPARE(result.size(), QSize(16, 16));
    // The overlay is green for x below 8 and transparent beyond, so x = 2 must show the overlay
    // and x = 12 the standard icon beneath it.
    QCOMPARE(QColor(result.pixel(2, 8)), QColor(Qt::green));
    const QImage base
        = qApp->style()->standardIcon(QStyle::SP_FileIcon).pixmap(QSize(16, 16)).toImage();
    QCOMPARE(result.pixel(12, 8), base.convertToFormat(result.format()).pixel(12, 8));
}

QTEST_MAIN(tst_FileIconProvider)

#include "tst_fileiconprovider.moc"
