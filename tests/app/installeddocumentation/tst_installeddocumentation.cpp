// Documentation named in the user settings, on the real program: registered in the help
// collection of the user resource directory at start-up, dropped again once its file is gone.

#include <veltranixprocess.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using TestKit::VeltranixProcess;

namespace {

// Builds a one-page help file from this project text, names its folder in the user settings and
// follows its namespace through two runs of the program. The first run must add the namespace to
// the collection file, and the second, started after the help file is deleted, must remove it.
// While the program runs, the collection is polled through a read-only SQLite connection; a help
// engine opens it only between the runs. Both runs use the same settings path, so the second finds
// the collection the first one left.
const char qhp[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<QtHelpProject version="1.0">
  <namespace>org.example.story</namespace>
  <virtualFolder>doc</virtualFolder>
  <metaData name="CreationDate" value="2024-03-01T12:00:00"/>
  <filterSection>
    <toc><section title="Story" ref="index.html"/></toc>
    <keywords><keyword name="story" id="Story::index" ref="index.html"/></keywords>
    <files><file>index.html</file></files>
  </filterSection>
</QtHelpProject>
)";

// The namespaces the collection file holds now, read without a help engine so that the running
// program is not disturbed.
QStringList registeredNamespaces(const QString &collection)
{
    QStringList result;
    // Before the program has created the collection there is nothing to read, and the result is
    // empty. A failed open or query gives an empty list too, so callers poll.
    if (!QFileInfo::exists(collection))
        return result;
    const QString connection = QLatin1String("collection");
    {
        // The database and query objects must be gone before removeDatabase(), which otherwise
        // warns that the connection is still in use; hence the inner scope. Removing it lets the
        // next poll reuse the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String("QSQLITE"), connection);
        db.setConnectOptions(QLatin1String("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(collection);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QLatin1String("SELECT Name FROM NamespaceTable"))) {
                while (query.next())
                    result << query.value(0).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace

class tst_InstalledDocumentation : public QObject
{
    Q_OBJECT

private slots:
    // One function covers both runs, since the second needs the state left by the first.
    void registeredAtStartAndDroppedWhenGone();
};

void tst_InstalledDocumentation::registeredAtStartAndDroppedWhenGone()
{
    QTemporaryDir sources;
    QVERIFY(sources.isValid());
    QDir(sources.path()).mkdir(QLatin1String("doc"));
    {
        // Both files are closed at the end of this scope, so their contents are on disk when the
        // generator reads them. The page's name has to match the one listed in the project.
        QFile project(sources.filePath(QLatin1String("doc/story.qhp")));
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write(qhp);
        QFile page(sources.filePath(QLatin1String("doc/index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Story</title></head><body>story</body></html>");
    }
    const QString docs = sources.filePath(QLatin1String("installed"));
    QVERIFY(QDir().mkpath(docs));
    const QString helpFile = docs + QLatin1String("/story.qch");
    QProcess generator;
    // With error output merged in, readAll() below shows the generator's complaints if it fails.
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QLatin1String(VX_QHELPGENERATOR),
        QStringList() << sources.filePath(QLatin1String("doc/story.qhp")) << QLatin1String("-o")
                      << helpFile);
    QVERIFY(generator.waitForFinished(60000));
    QVERIFY2(generator.exitCode() == 0, generator.readAll().constData());

    VeltranixProcess app;
    {
        // A folder entry, and one that is neither file nor folder.
        QSettings settings(app.userSettingsFile(), QSettings::IniFormat);
        // Written to disk when the scope ends, before the program starts. The help file itself is
        // not listed, so it can only be found through its folder.
        settings.setValue(QLatin1String("Help/InstalledDocumentation"),
            QStringList() << docs << sources.filePath(QLatin1String("missing.qch")));
    }
    // The collection lies in a veltranix folder beside the settings file.
    const QString collection
        = QFileInfo(app.userSettingsFile()).path() + QLatin1String("/veltranix/helpcollection.qhc");

    QVERIFY2(app.start(), qPrintable(app.errorString()));
    // Registration may finish after start() has returned, so the file is read repeatedly for up to
    // 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(
        registeredNamespaces(collection), QStringList(QLatin1String("org.example.story")), 20000);
    QVERIFY(app.pressKeys(QLatin1String("Ctrl+Q")));
    QCOMPARE(app.waitForExit(), 0);
    {
        // Opened only after the program has exited, and closed again before the second run.
        QHelpEngineCore engine(collection);
        QVERIFY(engine.setupData());
        // The namespace must point to the file in the installed folder, not to a copy elsewhere.
        QCOMPARE(engine.documentationFileName(QLatin1String("org.example.story")), helpFile);
    }
    // The program only reads the setting.
    QCOMPARE(
        app.settingsValue(QLatin1String("Help/InstalledDocumentation")).toStringList().size(), 2);

    // Gone from disk: the next start drops it from the collection.
    QVERIFY(QFile::remove(helpFile));
    VeltranixProcess again(app.settingsPath());
    QVERIFY2(again.start(), qPrintable(again.errorString()));
    // The setting still holds both entries, so the namespace goes because its file is missing, not
    // because the folder was taken off the list.
    QTRY_VERIFY_WITH_TIMEOUT(registeredNamespaces(collection).isEmpty(), 20000);
    QVERIFY(again.pressKeys(QLatin1String("Ctrl+Q")));
    QCOMPARE(again.waitForExit(), 0);
}

QTEST_MAIN(tst_InstalledDocumentation)

#include "tst_installeddocumentation.moc"
