// The help manager on a real help collection, with documentation files that qhelpgenerator
// builds from small projects when the suite starts.

#include <core/helpmanager.h>
#include <temporarysettings.h>

#include <QDir>
#include <QFile>
#include <QHelpEngineCore>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

// One keyword entry of a generated help project. linksForKeyword looks entries up by name and
// linksForIdentifier by id, so an entry without an id can be reached by its name only.
struct Keyword
{
    QString name;
    // May be empty; generateHelpFile then leaves the id attribute out of the project file.
    QString id;
    QString ref; // "file.html#anchor"
};

struct Page
{
    QString file;
    QString title;
};

// Input for generateHelpFile. pages must hold at least one page, because the table of contents
// points at the first one. With an empty filterName no custom filter is written, but the
// attributes still go into the filter section.
struct HelpProject
{
    QString nameSpace;
    // ISO date and time, stored as the CreationDate metadata of the help file. Among files with
    // the same namespace it decides which one stays registered.
    QString creationDate;
    QList<Page> pages;
    QList<Keyword> keywords;
    QString filterName;
    QStringList filterAttributes;
};

// Replaces the angle brackets, the ampersand and the double quote, which is enough for text inside
// double-quoted XML attributes. An apostrophe, as in the keyword "it's", passes through unchanged.
// Page names, titles, namespaces and filter names do not go through here, so the projects below
// must keep those free of such characters.
QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Writes the project and its pages below dir and runs qhelpgenerator on them; the file name of
// the result, or an empty string with *error set.
QString generateHelpFile(
    const QString &dir, const QString &baseName, const HelpProject &project, QString *error)
{
    // Each base name gets its own source folder. The four alpha variants use the same page names
    // and would otherwise overwrite each other's pages.
    const QString sourceDir = dir + QLatin1Char('/') + baseName + QLatin1String("-src");
    // The pages and project.qhp share this folder because the project lists its files relative to
    // itself. The "doc" in the qthelp URLs comes from the virtualFolder element instead, not from
    // this folder's name.
    QDir().mkpath(sourceDir + QLatin1String("/doc"));
    QString keywords;
    for (const Keyword &k : project.keywords) {
        keywords += QLatin1String("<keyword name=\"") + xmlEscaped(k.name) + QLatin1Char('"');
        if (!k.id.isEmpty())
            keywords += QLatin1String(" id=\"") + xmlEscaped(k.id) + QLatin1Char('"');
        keywords += QLatin1String(" ref=\"") + xmlEscaped(k.ref) + QLatin1String("\"/>\n");
    }
    QString files;
    for (const Page &page : project.pages) {
        QFile html(sourceDir + QLatin1String("/doc/") + page.file);
        if (!html.open(QIODevice::WriteOnly)) {
            *error = html.errorString();
            return QString();
        }
        // The body is the page's file name; the title is what the link tests see as key. The
        // two-argument arg() fills both places in one pass, so a percent sequence in a title would
        // not be replaced again.
        html.write(
            QString(QLatin1String("<html><head><title>%1</title></head><body>%2</body></html>"))
                .arg(page.title, page.file)
                .toUtf8());
        files += QLatin1String("<file>") + page.file + QLatin1String("</file>");
    }
    QString attributes;
    // Built once and used twice: inside the custom filter, where the attributes define what the
    // filter selects, and in the filter section, where they tag the pages and keywords.
    for (const QString &attribute : project.filterAttributes)
        attributes
            += QLatin1String("<filterAttribute>") + attribute + QLatin1String("</filterAttribute>");
    QString customFilter;
    if (!project.filterName.isEmpty())
        customFilter = QLatin1String("<customFilter name=\"") + project.filterName
            + QLatin1String("\">") + attributes + QLatin1String("</customFilter>");

    const QString qhp = QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<QtHelpProject version=\"1.0\">\n<namespace>")
        + project.nameSpace + QLatin1String("</namespace>\n<virtualFolder>doc</virtualFolder>\n")
        + QLatin1String("<metaData name=\"CreationDate\" value=\"") + project.creationDate
        + QLatin1String("\"/>\n") + customFilter + QLatin1String("<filterSection>") + attributes
        + QLatin1String("<toc><section title=\"Top\" ref=\"") + project.pages.first().file
        + QLatin1String("\"/></toc>\n<keywords>\n") + keywords
        + QLatin1String("</keywords>\n<files>") + files
        + QLatin1String("</files></filterSection>\n</QtHelpProject>\n");
    QFile qhpFile(sourceDir + QLatin1String("/doc/project.qhp"));
    if (!qhpFile.open(QIODevice::WriteOnly)) {
        *error = qhpFile.errorString();
        return QString();
    }
    qhpFile.write(qhp.toUtf8());
    // The generator is another process and reads the project from disk, so the buffered text has
    // to be written out before it starts.
    qhpFile.close();

    const QString output = dir + QLatin1Char('/') + baseName + QLatin1String(".qch");
    QProcess generator;
    // Puts standard error into the same stream, so that the readAll() in the failure branch
    // returns everything the generator printed.
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QLatin1String(VX_QHELPGENERATOR),
        QStringList() << qhpFile.fileName() << QLatin1String("-o") << output);
    // The wait fails when the program could not be started or runs longer than 60 seconds. The
    // exit status is tested before the exit code because the code only has a meaning after a
    // normal exit.
    if (!generator.waitForFinished(60000) || generator.exitStatus() != QProcess::NormalExit
        || generator.exitCode() != 0) {
        *error = QString::fromLocal8Bit(generator.readAll()) + generator.errorString();
        return QString();
    }
    return output;
}

// Empties the title of one page in a generated file, as help files without a page title have.
bool clearTitle(const QString &helpFile, const QString &page)
{
    // A named connection leaves Qt's default connection alone. The name is free again after each
    // call because it is removed at the end.
    const QString connection = QLatin1String("fixture");
    bool ok = false;
    {
        // The database object and the query live in an inner block. Both must be gone before
        // removeDatabase runs, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String("QSQLITE"), connection);
        db.setDatabaseName(helpFile);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QLatin1String("UPDATE FileNameTable SET Title = '' WHERE Name = ?"));
            query.addBindValue(page);
            // An UPDATE that matches no row also succeeds, so the row count is checked too: a
            // misspelt page name makes the function return false.
            ok = query.exec() && query.numRowsAffected() == 1;
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// A file that names its namespace and creation date but holds nothing else: the engine reads
// its namespace and then refuses to register it.
bool writeBrokenHelpFile(const QString &fileName, const QString &nameSpace, const QString &date)
{
    const QString connection = QLatin1String("broken");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        // SQLite creates the file when it does not exist yet, so opening is all it takes to start
        // an empty database.
        if (db.open()) {
            QSqlQuery query(db);
            // The chain stops at the first failure. The order matters: SQLite can prepare the
            // INSERT only once its table exists.
            ok = query.exec(QLatin1String(
                     "CREATE TABLE NamespaceTable (Id INTEGER PRIMARY KEY, Name TEXT)"))
                && query.exec(QLatin1String("CREATE TABLE MetaDataTable (Name TEXT, Value BLOB)"))
                && query.prepare(QLatin1String("INSERT INTO NamespaceTable VALUES (1, ?)"));
            query.addBindValue(nameSpace);
            // A new prepare replaces the first statement, so the date bound next fills the single
            // placeholder of the second INSERT. After an earlier failure ok is false and neither
            // exec runs.
            ok = ok && query.exec()
                && query.prepare(
                    QLatin1String("INSERT INTO MetaDataTable VALUES ('CreationDate', ?)"));
            query.addBindValue(date);
            ok = ok && query.exec();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// The projects made here differ only in their creation date. Namespace, pages and keywords stay
// equal, so when two of the files compete, the date is the only thing that can decide.
HelpProject alphaProject(const QString &date)
{
    HelpProject p;
    p.nameSpace = QLatin1String("org.example.alpha");
    p.creationDate = date;
    // clearTitle later empties the title of notitle.html, and only in the file behind m_alpha.
    p.pages = { { QLatin1String("index.html"), QLatin1String("Alpha Index") },
        { QLatin1String("other.html"), QLatin1String("Other") },
        { QLatin1String("notitle.html"), QLatin1String("None") } };
    // The entries are picked for the lookups. "alphaXone" would match the key "a_o" if "_" were a
    // wildcard, while "alpha_one" matches it literally. "100%" and "it's" do the same job for the
    // percent sign and the quote. "twice" has two targets on one page, and "notitle" leads to the
    // page whose title is emptied. Only "alpha_one" has an identifier.
    p.keywords = {
        { QLatin1String("alpha_one"), QLatin1String("Alpha::one"),
            QLatin1String("index.html#one") },
        { QLatin1String("Alphabet"), QString(), QLatin1String("index.html#abc") },
        { QLatin1String("alpha"), QString(), QLatin1String("other.html#x") },
        { QLatin1String("alphaXone"), QString(), QLatin1String("other.html#y") },
        { QLatin1String("Beta alpha"), QString(), QLatin1String("other.html#z") },
        { QLatin1String("it's"), QString(), QLatin1String("other.html#q") },
        { QLatin1String("100%"), QString(), QLatin1String("other.html#p") },
        { QLatin1String("twice"), QString(), QLatin1String("index.html#first") },
        { QLatin1String("twice"), QString(), QLatin1String("index.html#second") },
        { QLatin1String("notitle"), QString(), QLatin1String("notitle.html") },
    };
    p.filterName = QLatin1String("Alpha 1.0");
    p.filterAttributes = QStringList { QLatin1String("alpha"), QLatin1String("1.0") };
    return p;
}

// Shares the keyword "alpha" with the alpha project, so a lookup has to combine results from two
// files. "ALPHA2" and "alphaBeta" vary the letter case, and "betaalpha" contains the key without
// starting with it.
HelpProject betaProject()
{
    HelpProject p;
    p.nameSpace = QLatin1String("org.example.beta");
    p.creationDate = QLatin1String("2020-01-01T10:00:00");
    p.pages = { { QLatin1String("beta.html"), QLatin1String("Beta Page") } };
    p.keywords = {
        { QLatin1String("alpha"), QString(), QLatin1String("beta.html#a") },
        { QLatin1String("ALPHA2"), QString(), QLatin1String("beta.html#b") },
        { QLatin1String("alphaBeta"), QString(), QLatin1String("beta.html#c") },
        { QLatin1String("betaalpha"), QString(), QLatin1String("beta.html#d") },
    };
    p.filterName = QLatin1String("Beta");
    p.filterAttributes = QStringList(QLatin1String("beta"));
    return p;
}

// Records the manager's documentation signals in the order they come.
class SignalLog : public QObject
{
public:
    // Only signals emitted after construction are recorded. Tests therefore create the log before
    // setupHelpManager to see the set-up signals, and after setUpWith to leave them out.
    explicit SignalLog(HelpManager *manager)
    {
        // Passing this as the context ties each connection to the log as well as to the manager.
        // Whichever is destroyed first, no lambda is called on a dead log.
        connect(manager, &HelpManager::documentationChanged, this,
            [this] { entries << QLatin1String("documentationChanged"); });
        connect(manager, &HelpManager::setupFinished, this,
            [this] { entries << QLatin1String("setupFinished"); });
        connect(manager, &HelpManager::collectionFileChanged, this,
            [this] { entries << QLatin1String("collectionFileChanged"); });
    }
    // Grows until a test clears it; tests compare it as a whole to check both the number and the
    // order of signals.
    QStringList entries;
};

} // namespace

// The help files are generated once for the whole suite and shared by all tests, so a test that
// has to delete a file works on a copy. Settings and manager are made anew for each test, which
// keeps registrations from leaking from one to the next.
class tst_HelpManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around each test function and, for data-driven tests, around
    // each data row.
    void init();
    void cleanup();

    void queuedRequestsWaitForSetup();
    void setupAppliesQueueOnce();
    void registeringAgainComparesCreationDates_data();
    void registeringAgainComparesCreationDates();
    void sameNamespaceTwiceInOneCall_data();
    void sameNamespaceTwiceInOneCall();
    void invalidFileLeavesCollectionUnchanged_data();
    void invalidFileLeavesCollectionUnchanged();
    void refusedFileLeavesCollectionUnchanged();
    void staleFileIsUnregisteredAtSetup();
    void installedDocumentationSetting();
    void unregistering();
    void linksForKeyword();
    void linksForIdentifierAndFiles();
    void findKeywords_data();
    void findKeywords();
    void findKeywordsLimitsEachFile();
    void filters();
    void customValues();
    void handleHelpRequest();

private:
    // Creates the manager without setting it up, so that tests can look at the queueing phase or
    // write settings first.
    void startManager();
    // The manager set up on a collection holding the given files.
    void setUpWith(const QStringList &files);
    QString copyOf(const QString &file, const QString &newName);

    // Deletes its content when the test object is destroyed, after the last test.
    QTemporaryDir m_fixtureDir;
    QString m_alpha;
    // Same namespace and same date as m_alpha, but another file, so a test can tell from the path
    // which of the two is registered.
    QString m_alphaSame;
    QString m_alphaLater;
    QString m_alphaEarlier;
    QString m_beta;
    // Ends in .qch but holds plain text, so the name alone does not give it away.
    QString m_notHelp;
    QString m_brokenNew;
    // Carries the alpha namespace and a date of 2030. It wins the date comparison with m_alpha, so
    // the engine's refusal is what must keep it out.
    QString m_brokenAlpha;

    std::unique_ptr<TestKit::TemporarySettings> m_settings;
    // Declared after m_settings and therefore destroyed before it, in the same order that cleanup
    // uses.
    std::unique_ptr<HelpManager> m_manager;
};

// Builds every shared file in turn and stops at the first failure; the generator's output is then
// shown as the message.
void tst_HelpManager::initTestCase()
{
    QVERIFY(m_fixtureDir.isValid());
    // Skipping in initTestCase skips the whole suite, since no test can run without the generated
    // files. The check is also false when the path does not exist.
    if (!QFileInfo(QLatin1String(VX_QHELPGENERATOR)).isExecutable())
        QSKIP("qhelpgenerator is not installed");
    const QString dir = m_fixtureDir.path();
    QString error;
    m_alpha = generateHelpFile(
        dir, QLatin1String("alpha"), alphaProject(QLatin1String("2020-01-01T10:00:00")), &error);
    QVERIFY2(!m_alpha.isEmpty(), qPrintable(error));
    // The generator has already written the title "None", so it is removed from the finished file.
    QVERIFY(clearTitle(m_alpha, QLatin1String("notitle.html")));
    m_alphaSame = generateHelpFile(dir, QLatin1String("alpha-same"),
        alphaProject(QLatin1String("2020-01-01T10:00:00")), &error);
    QVERIFY2(!m_alphaSame.isEmpty(), qPrintable(error));
    m_alphaLater = generateHelpFile(dir, QLatin1String("alpha-later"),
        alphaProject(QLatin1String("2021-06-01T08:30:00")), &error);
    QVERIFY2(!m_alphaLater.isEmpty(), qPrintable(error));
    m_alphaEarlier = generateHelpFile(dir, QLatin1String("alpha-earlier"),
        alphaProject(QLatin1String("2019-12-31T23:59:59")), &error);
    QVERIFY2(!m_alphaEarlier.isEmpty(), qPrintable(error));
    m_beta = generateHelpFile(dir, QLatin1String("beta"), betaProject(), &error);
    QVERIFY2(!m_beta.isEmpty(), qPrintable(error));

    m_brokenNew = dir + QLatin1String("/broken.qch");
    // The 2030 date is later than that of any generated file, so a broken file cannot be passed
    // over merely for being old.
    QVERIFY(writeBrokenHelpFile(
        m_brokenNew, QLatin1String("org.example.broken"), QLatin1String("2030-01-01T00:00:00")));
    m_brokenAlpha = dir + QLatin1String("/broken-alpha.qch");
    QVERIFY(writeBrokenHelpFile(
        m_brokenAlpha, QLatin1String("org.example.alpha"), QLatin1String("2030-01-01T00:00:00")));

    m_notHelp = dir + QLatin1String("/notes.qch");
    QFile notes(m_notHelp);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("plain text, not a help file\n");
}

// The settings have to exist before a manager does, because the collection file lies below their
// resource path. The manager itself is left to the tests, some of which write settings before they
// start it.
void tst_HelpManager::init()
{
    m_settings.reset(new TestKit::TemporarySettings);
    QVERIFY(m_settings->isValid());
}

void tst_HelpManager::cleanup()
{
    // The manager goes first, while the settings and the folder that holds its collection file
    // still exist.
    m_manager.reset();
    m_settings.reset();
}

void tst_HelpManager::startManager()
{
    // The new manager is constructed before reset deletes an old one. Tests that restart it call
    // m_manager.reset() beforehand, so that two managers never exist at once.
    m_manager.reset(new HelpManager);
    QCOMPARE(HelpManager::instance(), m_manager.get());
}

// Registers before set-up, so the files go through the queue. A failed check in this helper or in
// startManager marks the test as failed but returns only from the helper; the calling test goes
// on.
void tst_HelpManager::setUpWith(const QStringList &files)
{
    startManager();
    m_manager->registerDocumentation(files);
    m_manager->setupHelpManager();
    QVERIFY(m_manager->isSetUp());
}

// The copy lies in the folder of the temporary settings, apart from the shared files. The result
// is empty when copying fails, also when newName already exists, because QFile::copy does not
// overwrite.
QString tst_HelpManager::copyOf(const QString &file, const QString &newName)
{
    const QString copy = m_settings->path() + QLatin1Char('/') + newName;
    return QFile::copy(file, copy) ? copy : QString();
}

// Makes one request of each kind before set-up and then checks that nothing has happened yet,
// either in the collection or through signals.
void tst_HelpManager::queuedRequestsWaitForSetup()
{
    startManager();
    SignalLog log(m_manager.get());
    QSignalSpy requests(m_manager.get(), &HelpManager::helpRequested);

    m_manager->registerDocumentation(QStringList(m_alpha));
    m_manager->unregisterDocumentation(QStringList(QLatin1String("org.example.none")));
    m_manager->setCustomValue(QLatin1String("key"), 1);
    m_manager->addUserDefinedFilter(QLatin1String("Mine"), QStringList(QLatin1String("alpha")));

    // Nothing is set up: no collection, no signal, and every lookup is empty.
    QVERIFY(!m_manager->isSetUp());
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!QFileInfo::exists(HelpManager::collectionFilePath()));
    QVERIFY(m_manager->registeredNamespaces().isEmpty());
    // Before set-up even the default value is ignored: the result is invalid, not 5. After set-up
    // a missing key does return the default, as customValues shows.
    QVERIFY(!m_manager->customValue(QLatin1String("key"), 5).isValid());
    QVERIFY(m_manager->filters().isEmpty());
    QVERIFY(m_manager->fixedFilters().isEmpty());
    QVERIFY(m_manager->userDefinedFilters().isEmpty());
    QVERIFY(m_manager->linksForKeyword(QLatin1String("alpha")).isEmpty());
    QVERIFY(m_manager->linksForIdentifier(QLatin1String("Alpha::one")).isEmpty());
    QVERIFY(m_manager->findKeywords(QLatin1String("alpha"), 10).isEmpty());
    // Null rather than just empty. This lookup reads the given file and does not need it
    // registered, yet it too gives nothing before set-up.
    QVERIFY(m_manager->namespaceFromFile(m_alpha).isNull());
    QVERIFY(m_manager->fileFromNamespace(QLatin1String("org.example.alpha")).isNull());
    QVERIFY(m_manager->findFile(QUrl(QLatin1String("qthelp://org.example.alpha/doc/index.html")))
                .isEmpty());
    QVERIFY(m_manager->fileData(QUrl(QLatin1String("qthelp://org.example.alpha/doc/index.html")))
                .isEmpty());
    QVERIFY(requests.isEmpty());
}

// Two register calls and two values for one key must come out as one documentationChanged and one
// collectionFileChanged, with the last value kept.
void tst_HelpManager::setupAppliesQueueOnce()
{
    startManager();
    SignalLog log(m_manager.get());
    m_manager->registerDocumentation(QStringList(m_alpha));
    m_manager->registerDocumentation(QStringList(m_beta));
    m_manager->setCustomValue(QLatin1String("Veltranix/LastPage"), QLatin1String("first"));
    m_manager->setCustomValue(QLatin1String("Veltranix/LastPage"), QLatin1String("second"));
    m_manager->addUserDefinedFilter(QLatin1String("Mine"), QStringList(QLatin1String("alpha")));

    m_manager->setupHelpManager();

    QCOMPARE(HelpManager::collectionFilePath(),
        QDir::cleanPath(m_settings->userResourcePath() + QLatin1String("/helpcollection.qhc")));
    QVERIFY(QFileInfo::exists(HelpManager::collectionFilePath()));
    // Both queued files in one batch, the custom value after it, the set-up signal last.
    QCOMPARE(log.entries,
        QStringList() << QLatin1String("documentationChanged")
                      << QLatin1String("collectionFileChanged") << QLatin1String("setupFinished"));
    // Sorted here and in the other tests because the order of the registered namespaces is not
    // part of what is checked.
    QStringList namespaces = m_manager->registeredNamespaces();
    namespaces.sort();
    QCOMPARE(namespaces,
        QStringList() << QLatin1String("org.example.alpha") << QLatin1String("org.example.beta"));
    QCOMPARE(m_manager->fileFromNamespace(QLatin1String("org.example.alpha")), m_alpha);
    QCOMPARE(m_manager->customValue(QLatin1String("Veltranix/LastPage")).toString(),
        QLatin1String("second"));
    // A filter offered before set-up was dropped, not queued.
    QVERIFY(!m_manager->filters().contains(QLatin1String("Mine")));

    // A second set-up must do nothing: the log still has the three entries of the first.
    m_manager->setupHelpManager();
    QCOMPARE(log.entries.size(), 3);
}

void tst_HelpManager::registeringAgainComparesCreationDates_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("replaces");

    QTest::newRow("same date") << "same" << false;
    QTest::newRow("later date") << "later" << true;
    QTest::newRow("earlier date") << "earlier" << false;
}

// The registered file dates from 2020-01-01T10:00:00. Only the one from 2021-06-01 replaces it; an
// equal date and 2019-12-31T23:59:59 both leave it in place, so a replacement must be strictly
// later.
void tst_HelpManager::registeringAgainComparesCreationDates()
{
    QFETCH(QString, which);
    QFETCH(bool, replaces);
    const QString file = which == QLatin1String("same") ? m_alphaSame
        : which == QLatin1String("later")               ? m_alphaLater
                                                        : m_alphaEarlier;

    setUpWith(QStringList(m_alpha));
    SignalLog log(m_manager.get());
    m_manager->registerDocumentation(QStringList(file));

    const QString registered = m_manager->fileFromNamespace(QLatin1String("org.example.alpha"));
    QCOMPARE(registered, replaces ? file : m_alpha);
    // A file that is passed over causes no signal at all, not even an empty change.
    QCOMPARE(
        log.entries, replaces ? QStringList(QLatin1String("documentationChanged")) : QStringList());
    QCOMPARE(m_manager->registeredNamespaces(), QStringList(QLatin1String("org.example.alpha")));
}

void tst_HelpManager::sameNamespaceTwiceInOneCall_data()
{
    QTest::addColumn<bool>("laterFirst");

    QTest::newRow("later first") << true;
    QTest::newRow("later second") << false;
}

// Both orders end with the later file. Given first, it makes the older one be skipped; given
// second, it takes the older one's place. Either way the batch sends one signal.
void tst_HelpManager::sameNamespaceTwiceInOneCall()
{
    QFETCH(bool, laterFirst);
    setUpWith(QStringList());
    SignalLog log(m_manager.get());

    // The second file of a batch is compared with the first one of the same batch.
    m_manager->registerDocumentation(laterFirst ? QStringList() << m_alphaLater << m_alpha
                                                : QStringList() << m_alpha << m_alphaLater);

    QCOMPARE(m_manager->fileFromNamespace(QLatin1String("org.example.alpha")), m_alphaLater);
    QCOMPARE(log.entries, QStringList(QLatin1String("documentationChanged")));
}

// The "file" column holds markers for two of the rows, which the test replaces with paths from the
// fixture folder.
void tst_HelpManager::invalidFileLeavesCollectionUnchanged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QString(QLatin1String("/missing/nowhere.qch"))
                             << QString(QLatin1String("does not exist"));
    QTest::newRow("not a help file")
        << QString() << QString(QLatin1String("not a valid help file"));
    QTest::newRow("folder") << QString(QLatin1String(".")) << QString(QLatin1String("not a file"));
}

void tst_HelpManager::invalidFileLeavesCollectionUnchanged()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    if (file.isEmpty())
        file = m_notHelp;
    else if (file == QLatin1String("."))
        file = m_fixtureDir.path();

    setUpWith(QStringList(m_alpha));
    SignalLog log(m_manager.get());

    // The expected warning must be announced before the call that prints it. Qt Test also fails
    // the test if it never arrives, so this checks the message as well as hiding it. The file name
    // and the reason are escaped because the dots in them would match any character.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QLatin1String("^Error registering documentation file ' \".*")
            + QRegularExpression::escape(QFileInfo(file).fileName()) + QLatin1String(".*")
            + QRegularExpression::escape(reason)));
    // The bad file comes first, so beta is registered only if the batch goes on after an error.
    m_manager->registerDocumentation(QStringList() << file << m_beta);

    // The good file of the list is registered, with one signal for the batch.
    QCOMPARE(log.entries, QStringList(QLatin1String("documentationChanged")));
    QStringList namespaces = m_manager->registeredNamespaces();
    namespaces.sort();
    QCOMPARE(namespaces,
        QStringList() << QLatin1String("org.example.alpha") << QLatin1String("org.example.beta"));

    // Alone, the bad file changes nothing at all.
    m_manager->unregisterDocumentation(QStringList(QLatin1String("org.example.beta")));
    QFile collection(HelpManager::collectionFilePath());
    QVERIFY(collection.open(QIODevice::ReadOnly));
    // A byte-for-byte copy of the collection file. The comparison after the failed call thus also
    // catches writes that change no namespace. The file is closed and opened again so that the
    // second read starts at the beginning.
    const QByteArray unchanged = collection.readAll();
    collection.close();
    log.entries.clear();
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QLatin1String("^Error registering documentation file")));
    m_manager->registerDocumentation(QStringList(file));
    QVERIFY(log.entries.isEmpty());
    QVERIFY(collection.open(QIODevice::ReadOnly));
    QCOMPARE(collection.readAll(), unchanged);
    QCOMPARE(m_manager->registeredNamespaces(), QStringList(QLatin1String("org.example.alpha")));
}

void tst_HelpManager::refusedFileLeavesCollectionUnchanged()
{
    setUpWith(QStringList(m_alpha));
    SignalLog log(m_manager.get());

    // A new namespace: one warning for the refused file, the good one of the list goes in.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QLatin1String("^Error registering namespace ' \"org.example.broken\" ' "
                                         "from file ' \".*/broken.qch\" ':")));
    m_manager->registerDocumentation(QStringList() << m_brokenNew << m_beta);
    QStringList namespaces = m_manager->registeredNamespaces();
    namespaces.sort();
    QCOMPARE(namespaces,
        QStringList() << QLatin1String("org.example.alpha") << QLatin1String("org.example.beta"));
    QCOMPARE(log.entries, QStringList(QLatin1String("documentationChanged")));

    // A later file for a registered namespace that the engine refuses: the older one stays.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QLatin1String("^Error registering namespace ' \"org.example.alpha\" ' "
                                         "from file ' \".*/broken-alpha.qch\" ':")));
    // 2030 is later than 2020, so the manager tries to replace alpha and the engine refuses. The
    // old registration has to survive that attempt.
    m_manager->registerDocumentation(QStringList(m_brokenAlpha));
    QCOMPARE(m_manager->fileFromNamespace(QLatin1String("org.example.alpha")), m_alpha);
    // One link from other.html in alpha and one from beta.html in beta: the keywords of the old
    // file can still be found, not just its namespace.
    QCOMPARE(m_manager->linksForKeyword(QLatin1String("alpha")).size(), 2);
    QCOMPARE(log.entries.size(), 1);

    // And so it is in the collection file.
    m_manager.reset();
    // A new manager reads the collection file from disk, so anything that was changed only in
    // memory would show here. The log belongs to the destroyed manager and records nothing more.
    startManager();
    m_manager->setupHelpManager();
    namespaces = m_manager->registeredNamespaces();
    namespaces.sort();
    QCOMPARE(namespaces,
        QStringList() << QLatin1String("org.example.alpha") << QLatin1String("org.example.beta"));
    QCOMPARE(m_manager->fileFromNamespace(QLatin1String("org.example.alpha")), m_alpha);
}

void tst_HelpManager::staleFileIsUnregisteredAtSetup()
{
    // The test deletes this file, so it must not be the shared m_alpha.
    const QString copy = copyOf(m_alpha, QLatin1String("moved-away.qch"));
    QVERIFY(!copy.isEmpty());
    setUpWith(QStringList() << copy << m_beta);
    QCOMPARE(m_manager->registeredNamespaces().size(), 2);
    // The first manager is gone before the file is removed, so it is the next one's set-up that
    // meets the registration without a file.
    m_manager.reset();

    QVERIFY(QFile::remove(copy));
    startManager();
    SignalLog log(m_manager.get());
    m_manager->setupHelpManager();
    QCOMPARE(m_manager->registeredNamespaces(), QStringList(QLatin1String("org.example.beta")));
    // Only the last signal is checked; what the clean-up of the stale entry sends before it is
    // left open.
    QCOMPARE(log.entries.last(), QLatin1String("setupFinished"));

    // The namespace is free again for a file that exists.
    log.entries.clear();
    m_manager->registerDocumentation(QStringList(m_alpha));
    QCOMPARE(m_manager->fileFromNamespace(QLatin1String("org.example.alpha")), m_alpha);
    QCOMPARE(log.entries, QStringList(QLatin1String("documentationChanged")));
}

// The setting takes folders and single files. From the folder only beta.qch may be picked up:
// alpha.txt is a real help file with the wrong ending, and sub.qch has the right ending but is a
// directory.
void tst_HelpManager::installedDocumentationSetting()
{
    const QString folder = m_settings->path() + QLatin1String("/docs");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(m_beta, folder + QLatin1String("/beta.qch")));
    QVERIFY(QFile::copy(m_alpha, folder + QLatin1String("/alpha.txt"))); // not "*.qch"
    QVERIFY(QDir().mkpath(folder + QLatin1String("/sub.qch"))); // not a file
    // Written before the manager is set up, since that is when the list is read. The entry that
    // does not exist must not stop the others.
    m_settings->settings()->setValue(QLatin1String("Help/InstalledDocumentation"),
        QStringList() << folder << m_alphaLater << QLatin1String("/no/such/entry"));

    setUpWith(QStringList(m_alpha));

    QStringList namespaces = m_manager->registeredNamespaces();
    namespaces.sort();
    QCOMPARE(namespaces,
        QStringList() << QLatin1String("org.example.alpha") << QLatin1String("org.example.beta"));
    QCOMPARE(m_manager->fileFromNamespace(QLatin1String("org.example.beta")),
        folder + QLatin1String("/beta.qch"));
    // Queued and installed files go in one batch: the later file replaces the queued one.
    QCOMPARE(m_manager->fileFromNamespace(QLatin1String("org.example.alpha")), m_alphaLater);
    // The core only reads the key.
    QCOMPARE(m_settings->settings()
                 ->value(QLatin1String("Help/InstalledDocumentation"))
                 .toStringList()
                 .size(),
        3);
}

void tst_HelpManager::unregistering()
{
    setUpWith(QStringList() << m_alpha << m_beta);
    SignalLog log(m_manager.get());

    // No file is registered for an unknown namespace, so the file name in the warning is empty.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QLatin1String("^Error unregistering namespace ' \"org.example.none\" ' "
                                         "from file ' \"\" ': ")));
    // The unknown namespace comes first: beta is removed only if the batch goes on after the
    // error, and one signal covers the call.
    m_manager->unregisterDocumentation(
        QStringList() << QLatin1String("org.example.none") << QLatin1String("org.example.beta"));
    QCOMPARE(m_manager->registeredNamespaces(), QStringList(QLatin1String("org.example.alpha")));
    QCOMPARE(log.entries, QStringList(QLatin1String("documentationChanged")));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String("^Error unregistering")));
    m_manager->unregisterDocumentation(QStringList(QLatin1String("org.example.beta")));
    // A call in which nothing could be unregistered sends no signal, so the count stays at one.
    QCOMPARE(log.entries.size(), 1);
}

void tst_HelpManager::linksForKeyword()
{
    setUpWith(QStringList() << m_alpha << m_beta);

    const HelpManager::Links alpha = m_manager->linksForKeyword(QLatin1String("alpha"));
    QCOMPARE(alpha.size(), 2);
    QCOMPARE(alpha.value(QLatin1String("Other")),
        QUrl(QLatin1String("qthelp://org.example.alpha/doc/other.html#x")));
    QCOMPARE(alpha.value(QLatin1String("Beta Page")),
        QUrl(QLatin1String("qthelp://org.example.beta/doc/beta.html#a")));
    // The keys come back in title order, not in the order in which the files were registered.
    QCOMPARE(alpha.keys(), QStringList() << QLatin1String("Beta Page") << QLatin1String("Other"));

    // Two entries with one title are both listed under it.
    const HelpManager::Links twice = m_manager->linksForKeyword(QLatin1String("twice"));
    QCOMPARE(twice.uniqueKeys(), QStringList(QLatin1String("Alpha Index")));
    // The order of links under one title is not fixed, so they are sorted before the comparison.
    QList<QUrl> urls = twice.values(QLatin1String("Alpha Index"));
    std::sort(urls.begin(), urls.end());
    QCOMPARE(urls,
        QList<QUrl>() << QUrl(QLatin1String("qthelp://org.example.alpha/doc/index.html#first"))
                      << QUrl(QLatin1String("qthelp://org.example.alpha/doc/index.html#second")));

    // A page without title is listed under the keyword and its file name.
    const HelpManager::Links untitled = m_manager->linksForKeyword(QLatin1String("notitle"));
    QCOMPARE(untitled.keys(), QStringList(QLatin1String("notitle : notitle.html")));
    QCOMPARE(untitled.first(), QUrl(QLatin1String("qthelp://org.example.alpha/doc/notitle.html")));

    // Keywords are values, never query text.
    QCOMPARE(m_manager->linksForKeyword(QLatin1String("it's")).value(QLatin1String("Other")),
        QUrl(QLatin1String("qthelp://org.example.alpha/doc/other.html#q")));
    // Pasted into a query, this text would turn the condition into one that is true for every row.
    // As a bound value it is just a keyword that does not exist.
    QVERIFY(m_manager->linksForKeyword(QLatin1String("x' OR '1'='1")).isEmpty());
    // Lookup is by the exact name: the percent sign is no wildcard here, and a different letter
    // case finds nothing, unlike in findKeywords.
    QVERIFY(m_manager->linksForKeyword(QLatin1String("alph%")).isEmpty());
    QVERIFY(m_manager->linksForKeyword(QLatin1String("ALPHA")).isEmpty());
}

void tst_HelpManager::linksForIdentifierAndFiles()
{
    setUpWith(QStringList(m_alpha));
    const QUrl index(QLatin1String("qthelp://org.example.alpha/doc/index.html"));

    // Searches the id "Alpha::one"; the name of that entry is "alpha_one".
    const HelpManager::Links links = m_manager->linksForIdentifier(QLatin1String("Alpha::one"));
    QCOMPARE(links.size(), 1);
    QCOMPARE(
        links.first().toString(), QLatin1String("qthelp://org.example.alpha/doc/index.html#one"));
    QVERIFY(m_manager->linksForIdentifier(QLatin1String("Alpha::none")).isEmpty());

    QCOMPARE(m_manager->findFile(index), index);
    QVERIFY(m_manager->fileData(index).contains("<title>Alpha Index</title>"));
    // Beta is not registered in this test, so its namespace has to come from the file itself. The
    // plain text file gives an empty string.
    QCOMPARE(m_manager->namespaceFromFile(m_beta), QLatin1String("org.example.beta"));
    QVERIFY(m_manager->namespaceFromFile(m_notHelp).isEmpty());
}

void tst_HelpManager::findKeywords_data()
{
    QTest::addColumn<QString>("key");
    // Sorting goes by character code, with capitals before small letters and "_" between them:
    // "ALPHA2", "Alphabet", "alpha", "alphaBeta", "alphaXone", "alpha_one". The name "alpha"
    // occurs in both files but is expected once.
    QTest::addColumn<QStringList>("expected");

    // Names starting with the key in any letter case come first, sorted; the rest follow.
    QTest::newRow("prefix first") << "alpha"
                                  << (QStringList() << "ALPHA2"
                                                    << "Alphabet"
                                                    << "alpha"
                                                    << "alphaBeta"
                                                    << "alphaXone"
                                                    << "alpha_one"
                                                    << "Beta alpha"
                                                    << "betaalpha");
    QTest::newRow("other letter case") << "ALPHAB"
                                       << (QStringList() << "Alphabet"
                                                         << "alphaBeta");
    // "_" and "%" match only themselves.
    QTest::newRow("underscore") << "a_o" << QStringList("alpha_one");
    QTest::newRow("percent") << "%" << QStringList("100%");
    QTest::newRow("quote") << "'s" << QStringList("it's");
    QTest::newRow("no match") << "zzz" << QStringList();
}

void tst_HelpManager::findKeywords()
{
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    setUpWith(QStringList() << m_alpha << m_beta);

    // The limit of 100 is far above the number of keywords in the two files, so it cuts nothing
    // off.
    QStringList found = m_manager->findKeywords(key, 100);
    // The order of the names that only contain the key is not settled.
    int prefixCount = 0;
    while (prefixCount < found.size() && found.at(prefixCount).startsWith(key, Qt::CaseInsensitive))
        ++prefixCount;
    // Only the tail behind the prefix matches is sorted. The prefix matches stay as returned, so
    // their order is really tested. For "alpha" that is the first six names, and the tail is "Beta
    // alpha" and "betaalpha".
    std::sort(found.begin() + prefixCount, found.end());
    QCOMPARE(found, expected);
}

void tst_HelpManager::findKeywordsLimitsEachFile()
{
    setUpWith(QStringList() << m_alpha << m_beta);

    // At most two names from each file, so up to four in all.
    const QStringList found = m_manager->findKeywords(QLatin1String("alpha"), 2);
    // Each file has more than two matching names and so gives two. Both files contain "alpha"; if
    // both return it, the merged list has three names instead of four.
    QVERIFY2(found.size() >= 3 && found.size() <= 4, qPrintable(found.join(QLatin1Char(','))));
    QCOMPARE(QSet<QString>(found.cbegin(), found.cend()).size(), found.size());
}

void tst_HelpManager::filters()
{
    setUpWith(QStringList() << m_alpha << m_beta);
    SignalLog log(m_manager.get());

    // Filters belong to the collection, so adding one sends collectionFileChanged and not
    // documentationChanged.
    m_manager->addUserDefinedFilter(
        QLatin1String("Mine"), QStringList() << QLatin1String("alpha") << QLatin1String("beta"));
    QCOMPARE(log.entries, QStringList(QLatin1String("collectionFileChanged")));

    // Fixed filters are those that come with the help files. "Mine" was added by the user, so it
    // must be missing here while filters() lists all three.
    const HelpManager::Filters fixed = m_manager->fixedFilters();
    QCOMPARE(fixed.size(), 2);
    QStringList alphaAttributes = fixed.value(QLatin1String("Alpha 1.0"));
    alphaAttributes.sort();
    QCOMPARE(alphaAttributes, QStringList() << QLatin1String("1.0") << QLatin1String("alpha"));
    QCOMPARE(fixed.value(QLatin1String("Beta")), QStringList(QLatin1String("beta")));

    const HelpManager::Filters all = m_manager->filters();
    QVERIFY(all.contains(QLatin1String("Alpha 1.0")));
    QVERIFY(all.contains(QLatin1String("Beta")));
    QStringList mine = all.value(QLatin1String("Mine"));
    mine.sort();
    QCOMPARE(mine, QStringList() << QLatin1String("alpha") << QLatin1String("beta"));

    const HelpManager::Filters user = m_manager->userDefinedFilters();
    QCOMPARE(user.keys(), QStringList(QLatin1String("Mine")));

    m_manager->removeUserDefinedFilter(QLatin1String("Mine"));
    QCOMPARE(log.entries.size(), 2);
    QVERIFY(m_manager->userDefinedFilters().isEmpty());
}

void tst_HelpManager::customValues()
{
    setUpWith(QStringList());
    SignalLog log(m_manager.get());

    // Reading a missing key returns the given default and sends no signal; the single log entry
    // below comes from setCustomValue.
    QCOMPARE(m_manager->customValue(QLatin1String("absent"), 7).toInt(), 7);
    m_manager->setCustomValue(QLatin1String("present"), 3);
    QCOMPARE(m_manager->customValue(QLatin1String("present"), 7).toInt(), 3);
    QCOMPARE(log.entries, QStringList(QLatin1String("collectionFileChanged")));

    // The value is kept in the collection file.
    m_manager.reset();
    startManager();
    m_manager->setupHelpManager();
    QCOMPARE(m_manager->customValue(QLatin1String("present")).toInt(), 3);
}

// One request is made before set-up and one after it. Two signals in total mean that none was lost
// and that set-up did not send one again.
void tst_HelpManager::handleHelpRequest()
{
    startManager();
    QSignalSpy spy(m_manager.get(), &HelpManager::helpRequested);
    const QString url = QLatin1String("qthelp://org.example.alpha/doc/index.html#one");

    m_manager->handleHelpRequest(url);
    m_manager->setupHelpManager();
    m_manager->handleHelpRequest(url);

    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toUrl(), QUrl(url));
    QCOMPARE(spy.at(1).at(0).toUrl(), QUrl(url));
}

// Runs the suite with a QCoreApplication, which QProcess and the SQL drivers need, but without a
// GUI, so no display is required.
QTEST_GUILESS_MAIN(tst_HelpManager)

#include "tst_helpmanager.moc"
