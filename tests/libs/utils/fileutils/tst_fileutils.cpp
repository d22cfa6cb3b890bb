// Removing a directory tree: everything below it goes, hidden and odd entries included, and
// symbolic links go as links: whatever they point at, outside or inside the tree, stays.

#include <utils/fileutils.h>

#include <QDir>
#include <QFile>
#include <QtTest>

using Utils::FileUtils;

// Missing parent directories are made first, so a path like sub/.dir/deep/file needs no setup. A
// failed mkpath is not reported here but shows up as a failed open, and the result is true only if
// the one byte was accepted.
static bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// QtTest runs each private slot as a test of its own. Each one builds its entries in its own
// QTemporaryDir, so they share no state and can run in any order.
class tst_FileUtils : public QObject
{
    Q_OBJECT

private slots:
    void removesTheWholeTree();
    void linksAreNotFollowed();
    void aLinkAsTheTopOnlyLosesTheLink();
    void missingPathCountsAsRemoved();
    void failureStopsAndNamesTheEntry();
};

void tst_FileUtils::removesTheWholeTree()
{
    QTemporaryDir dir;
    const QString tree = dir.filePath(QLatin1String("tree"));
    QVERIFY(touch(tree + QLatin1String("/a.txt")));
    QVERIFY(touch(tree + QLatin1String("/.hidden")));
    QVERIFY(touch(tree + QLatin1String("/sub/.dir/deep/file")));
    QVERIFY(QDir().mkpath(tree + QLatin1String("/empty")));
    QFile readOnly(tree + QLatin1String("/sub/readonly"));
    QVERIFY(touch(readOnly.fileName()));
    QVERIFY(readOnly.setPermissions(QFileDevice::ReadOwner));
    // QFileInfo::exists() follows links and reports this one as missing. A remover relying on it
    // would leave the link behind, and the directory would then not be empty.
    QVERIFY(QFile::link(tree + QLatin1String("/nowhere"), tree + QLatin1String("/dangling")));

    QString error;
    QVERIFY2(FileUtils::removeRecursively(tree, &error), qPrintable(error));
    QVERIFY(!QFileInfo::exists(tree));
    QVERIFY(QFileInfo::exists(dir.path()));
}

void tst_FileUtils::linksAreNotFollowed()
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QLatin1String("outside"));
    QVERIFY(touch(outside + QLatin1String("/keep.txt")));
    const QString tree = dir.filePath(QLatin1String("tree"));
    QVERIFY(touch(tree + QLatin1String("/inner/inner.txt")));
    QVERIFY(QFile::link(outside, tree + QLatin1String("/to-outside")));
    QVERIFY(QFile::link(outside + QLatin1String("/keep.txt"), tree + QLatin1String("/to-file")));
    // A link up to the tree's own parent would take the remover out of the tree.
    QVERIFY(QFile::link(dir.path(), tree + QLatin1String("/inner/up")));

    QVERIFY(FileUtils::removeRecursively(tree));
    QVERIFY(!QFileInfo::exists(tree));
    // The file could be reached by three routes: to-outside/keep.txt, to-file and
    // inner/up/outside/keep.txt. Following any of them could delete it.
    QVERIFY(QFileInfo::exists(outside + QLatin1String("/keep.txt")));
}

void tst_FileUtils::aLinkAsTheTopOnlyLosesTheLink()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QLatin1String("target"));
    QVERIFY(touch(target + QLatin1String("/keep.txt")));
    const QString link = dir.filePath(QLatin1String("link"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(FileUtils::removeRecursively(link));
    // isSymLink() looks at the link itself, whereas exists() would also be false if the target had
    // gone and the link had stayed.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo::exists(target + QLatin1String("/keep.txt")));
}

void tst_FileUtils::missingPathCountsAsRemoved()
{
    QTemporaryDir dir;
    QVERIFY(FileUtils::removeRecursively(dir.filePath(QLatin1String("never made"))));
}

void tst_FileUtils::failureStopsAndNamesTheEntry()
{
    // The path itself is a plain file: it is removed like one.
    QTemporaryDir dir;
    const QString file = dir.filePath(QLatin1String("plain"));
    QVERIFY(touch(file));
    QVERIFY(FileUtils::removeRecursively(file));
    QVERIFY(!QFileInfo::exists(file));

    // /proc refuses every removal, for root too.
    const QString proc = QStringLiteral("/proc/self/fdinfo");
    QString error;
    QVERIFY(!FileUtils::removeRecursively(proc, &error));
    // The trailing slash matters: the message has to name an entry inside the directory, such as
    // /proc/self/fdinfo/0, and not just the directory that was passed in.
    QVERIFY2(error.contains(QLatin1String("/proc/self/fdinfo/")), qPrintable(error));
    QVERIFY(QFileInfo::exists(proc));
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_FileUtils)

#include "tst_fileutils.moc"
