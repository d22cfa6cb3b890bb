// The plugins and libraries of the build find the libraries they are built on in their own
// folders and the system's, never in the current directory: the host may be started from any
// folder, and a file there named like a library must not be loaded in its place.

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QtTest>

class tst_LibrarySearch : public QObject
{
    Q_OBJECT

private slots:
    void currentDirectoryIsNotSearched();
};

void tst_LibrarySearch::currentDirectoryIsNotSearched()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Decoys for the Qt libraries our libraries need and this test has not loaded yet.
    for (const char *module : { "Gui", "Widgets", "Xml", "Sql", "Script", "Help", "Concurrent",
             "PrintSupport", "Network" }) {
        QFile decoy(folder.filePath(QStringLiteral("libQt5%1.so.5").arg(QLatin1String(module))));
        QVERIFY(decoy.open(QIODevice::WriteOnly));
        QVERIFY(decoy.write("not a library\n") > 0);
    }

    // The plugins first: each one brings in the libraries it is built on, which then look for
    // theirs in turn.
    QStringList libraries;
    for (const char *dir : { VX_PLUGIN_DIR, VX_LIBRARY_DIR }) {
        const QFileInfoList files = QDir(QString::fromLocal8Bit(dir))
                                        .entryInfoList({ QStringLiteral("*.so") }, QDir::Files,
                                            QDir::Name);
        for (const QFileInfo &file : files)
            libraries << file.absoluteFilePath();
    }
    QVERIFY(libraries.contains(QString::fromLocal8Bit(VX_PLUGIN_DIR "/libCore.so")));
    QVERIFY(libraries.contains(QString::fromLocal8Bit(VX_PLUGIN_DIR "/libAndroid.so")));

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QStringList failures;
    for (const QString &path : qAsConst(libraries)) {
        QLibrary library(path);
        if (!library.load())
            failures << library.errorString();
    }
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_LibrarySearch)
#include "tst_librarysearch.moc"
