// Opening files through the main window: document factories against the editor area, the
// flags, the stop at the first failure, names that cannot be opened, drops, remote commands,
// the Recent Files menu and the new-item flow. The main window creates process-wide
// singletons, so this suite has its own executable.

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/coreplugin.h>
#include <core/dialogs/newdialog.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/openeditorsmodel.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/idocumentfactory.h>
#include <core/ieditorfactory.h>
#include <core/imode.h>
#include <core/iwizard.h>
#include <core/mainwindow.h>
#include <core/mimedatabase.h>
#include <core/modemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>
#include <unprivilegedrun.h>
#include <utils/stringutils.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Core;

using TestKit::TestDocument;
using TestKit::TestMode;

namespace {

// Every test document claims to be a source file, whatever opened it.
const char sourceType[] = "text/x-vx-source";

// Opens project files without an editor; fails for names containing "bad".
class ProjectFactory : public IDocumentFactory
{
public:
    Id id() const override { return Id("Test.ProjectFactory"); }
    QString displayName() const override { return QLatin1String("Projects"); }
    QStringList mimeTypes() const override
    {
        // SourceEditorFactory lists this type too, so a project file matches both factories and
        // the tests can see which one is asked.
        return QStringList(QLatin1String("application/x-vx-project"));
    }
    IDocument *open(const QString &fileName) override
    {
        // The name is recorded before the refusal below, so a file that fails to open still shows
        // up as tried.
        m_opened.append(fileName);
        if (fileName.contains(QLatin1String("bad")))
            return nullptr;
        auto document = new TestDocument(fileName, QLatin1String(sourceType));
        // The factory becomes the QObject parent, so these documents are freed when cleanup()
        // deletes the factory.
        document->setParent(this);
        return document;
    }

    // Names in the order of the calls, refused ones included. init() makes a new factory for each
    // test, so the list starts empty.
    QStringList m_opened;
};

// An editor that never touches the disk: it notes the name it is given, makes a document for it
// and remembers the line it was sent to. A test can therefore tell that a name got as far as an
// editor, whatever the file holds.
class TestEditor : public TestKit::TestEditorBase
{
public:
    // The log belongs to the factory that made the editor and is only pointed to here, so the
    // factory has to outlive the editor. cleanup() closes the editors before it deletes the
    // factory for this reason.
    explicit TestEditor(QStringList *log)
        : m_log(log)
    {
        m_widget = new QWidget;
        setWidget(m_widget);
    }
    // The widget is created without a parent, so the editor frees it itself. The document goes
    // afterwards, with its scoped pointer.
    ~TestEditor() override { delete m_widget; }
    // Succeeds for every name and leaves the error string alone, so when a test sees a source file
    // refused, the refusal came from the code that calls the editor.
    bool openFile(QString *, const QString &fileName, const QString &) override
    {
        m_log->append(fileName);
        m_document.reset(new TestDocument(fileName, QLatin1String(sourceType)));
        return true;
    }
    // Null until openFile() has run.
    IDocument *document() override { return m_document.data(); }
    void gotoLine(int line, int) override { m_line = line; }

    QStringList *m_log;
    QWidget *m_widget;
    QScopedPointer<TestDocument> m_document;
    // Stays -1 when gotoLine() is never called, which is what the routing rows without a line
    // suffix expect.
    int m_line = -1;
};

// Editors for sources and, to show that the document factory goes first, for projects too.
class SourceEditorFactory : public IEditorFactory
{
public:
    Id id() const override { return Id("Test.SourceEditorFactory"); }
    QString displayName() const override { return QLatin1String("Sources"); }
    QStringList mimeTypes() const override
    {
        // The second type overlaps with ProjectFactory on purpose: without it, a project file
        // could not reach an editor anyway and the tests of precedence would prove nothing.
        return { QLatin1String("text/x-vx-source"), QLatin1String("application/x-vx-project") };
    }
    // Creates and logs nothing, so each entry in m_opened stems from an editor made by
    // createEditor().
    IDocument *open(const QString &) override { return nullptr; }
    IEditor *createEditor(QWidget *parent) override
    {
        // All editors of this factory share one log, which keeps the order of opening across them.
        auto editor = new TestEditor(&m_opened);
        editor->setParent(parent);
        return editor;
    }

    // Filled by TestEditor::openFile() and not by createEditor(), so an editor that is created but
    // never given a file leaves no entry.
    QStringList m_opened;
};

// A wizard without any user interface: it counts its runs and keeps the arguments of the last one
// for the test to compare.
class TestWizard : public IWizard
{
public:
    // The name serves as id and as display name, so a test that offers two wizards at once gives
    // them different names.
    explicit TestWizard(WizardKind kind, const QString &name = QLatin1String("wizard"))
        : m_kind(kind)
        , m_name(name)
    {
    }
    WizardKind kind() const override { return m_kind; }
    QIcon icon() const override { return QIcon(); }
    QString description() const override { return QString(); }
    QString id() const override { return m_name; }
    QString displayName() const override { return m_name; }
    QString category() const override { return QString(); }
    QString displayCategory() const override { return QString(); }
    QString descriptionImage() const override { return QString(); }
    FeatureSet requiredFeatures() const override { return FeatureSet(); }
    WizardFlags flags() const override { return WizardFlags(); }
    // Returns at once, so the arguments can be checked as soon as the call that started the wizard
    // is back.
    void runWizard(const QString &path, QWidget *parent, const QString &platform,
        const QVariantMap &extraValues) override
    {
        ++m_runs;
        m_path = path;
        m_parent = parent;
        m_platform = platform;
        m_extraValues = extraValues;
    }

    WizardKind m_kind;
    QString m_name;
    int m_runs = 0;
    QString m_path;
    QWidget *m_parent = nullptr;
    // Starts with a value that differs from the empty string, so that newItemDialog() can tell an
    // empty platform that was passed from one that was never set.
    QString m_platform = QLatin1String("unset");
    QVariantMap m_extraValues;
};

Internal::MainWindow *mainWindow()
{
    // Gives null when the main window is of another class; initTestCase() checks this once for the
    // whole suite.
    return qobject_cast<Internal::MainWindow *>(ICore::mainWindow());
}

// Answers the next message box with OK and keeps its text.
TestKit::ModalDialogAnswerer *expectMessageBox(QString *text)
{
    // Has to be called before the code that shows the box, because a modal box blocks its caller
    // until it is answered. The string is written through the pointer at that moment, so it must
    // still exist then.
    return TestKit::answerNextModalDialog([text](QWidget *w) {
        // Title and text are joined into one string, as in "Cannot Open File|Cannot open the file:
        // ...", so a single comparison covers both.
        if (auto box = qobject_cast<QMessageBox *>(w)) {
            *text = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        } else if (auto dialog = qobject_cast<QDialog *>(w)) {
            // Any other dialog is closed too, so the test does not hang on it. The text then keeps
            // its old value, which is why tests check the message and not just that something was
            // answered.
            dialog->reject();
        }
    });
}

// A block device of the machine (a loop device, a disk), or an empty string when /dev has none.
QString blockDevice()
{
    // The System filter lists character devices, pipes and sockets as well, so stat() below picks
    // out the block devices. An entry that cannot be examined is passed over.
    for (const QString &name : QDir(QLatin1String("/dev")).entryList(QDir::System)) {
        const QString path = QLatin1String("/dev/") + name;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISBLK(info.st_mode))
            return path;
    }
    // An empty result makes onlyRegularFilesReachAnEditor_data() leave out the block device rows.
    return QString();
}

// The caller owns the result. The drag and drop events only point to it, so it has to live until
// they have been handled.
QMimeData *urlData(const QList<QUrl> &urls)
{
    auto data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Tells whether the main window would take the drag. The event is delivered before sendEvent()
// returns, so it can live on the stack.
bool sendDragEnter(QMimeData *data)
{
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ICore::mainWindow(), &event);
    return event.isAccepted();
}

// Tells whether the drop was accepted, not whether its files are open: those follow from the event
// loop, after this has returned.
bool sendDrop(QMimeData *data)
{
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ICore::mainWindow(), &event);
    return event.isAccepted();
}

} // namespace

// The core is started once for all tests, while the two factories are made anew for each test and
// each data row. Every test begins in m_otherMode, which makes a switch to the Edit mode visible,
// and ends without editors or recent files, so that no test depends on the one before it.
class tst_OpenFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls init() and cleanup() around every data row as well, not just around each test
    // function.
    void init();
    void cleanup();

    void routing_data();
    void routing();
    void failingFactoryDoesNotFallThrough();
    void firstMatchingFactoryInPoolOrder();
    void stopOnFirstFailure_data();
    void stopOnFirstFailure();
    void unopenableNames_data();
    void unopenableNames();
    void unopenableNamesAreReportedTogether();
    void manyUnopenableNamesAreCounted();
    void onlyRegularFilesReachAnEditor_data();
    void onlyRegularFilesReachAnEditor();
    void dropOpensLocalFilesLater();
    void dropWithoutLocalFilesIsIgnored();
    void remoteCommandOpensArguments();
    void openDialogsCancelledOpenNothing_data();
    void openDialogsCancelledOpenNothing();
    void recentFilesMenu();
    void recentFileThatWentAway();
    void newItemDialog_data();
    void newItemDialog();
    void newItemDialogChoosesAmongSeveral_data();
    void newItemDialogChoosesAmongSeveral();
    void newFileAnnouncesBeforeCollecting();

private:
    // Gives the absolute path of the file, or an empty string when it could not be created.
    QString makeFile(const QString &name);

    // Declared before m_core and therefore destroyed after it, so the directory the core was
    // started with outlasts the core object.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    // Both factories are valid only between init() and cleanup().
    ProjectFactory *m_projects = nullptr;
    SourceEditorFactory *m_sources = nullptr;
    // Lives for the whole suite and is deleted in cleanupTestCase().
    TestMode *m_otherMode = nullptr;
};

QString tst_OpenFiles::makeFile(const QString &name)
{
    const QString path = m_dir.filePath(name);
    // Lets names carry a subdirectory, as in "drop/a.vxs". A directory that already exists is no
    // error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening for writing empties an existing file, so several rows can use the same name, as the
    // "s.vxs" rows do.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("content\n");
    // The content is flushed and the file closed when the local QFile goes out of scope, so the
    // caller gets a finished file.
    return QFileInfo(path).absoluteFilePath();
}

void tst_OpenFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // Has to come before any file is opened, since the factories are chosen by type.
    // VX_TEST_DATA_DIR must be a string literal, because it is joined with the file name at
    // compile time.
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(
                 QLatin1String(VX_TEST_DATA_DIR "/openfiles.mimetypes.xml"), &error),
        qPrintable(error));
    m_otherMode = new TestMode;
    // The mode is in the pool before startup finishes and leaves it just before the core stops, so
    // init() can activate it for each test.
    Modulix::PluginManager::addObject(m_otherMode);
    QVERIFY(m_core.finishStartup());
    QVERIFY(mainWindow());
}

void tst_OpenFiles::cleanupTestCase()
{
    // The order matters: the mode leaves the pool first, but is deleted only after the core has
    // stopped, so a pointer the core may still hold stays valid during shutdown. The plugin
    // manager goes last.
    Modulix::PluginManager::removeObject(m_otherMode);
    m_core.stop();
    delete m_otherMode;
    m_core.deletePluginManager();
}

void tst_OpenFiles::init()
{
    m_projects = new ProjectFactory;
    m_sources = new SourceEditorFactory;
    // The editor factory goes first in the pool: pool order must not let it win.
    Modulix::PluginManager::addObject(m_sources);
    // Leaves m_projects as the first document factory of its type; a factory added later by a test
    // comes behind it.
    Modulix::PluginManager::addObject(m_projects);
    // A test that opens with SwitchModeOnOpen would prove nothing if Edit were already the current
    // mode.
    ModeManager::activateMode(m_otherMode->id());
}

void tst_OpenFiles::cleanup()
{
    // The editors go first because each writes into the log inside m_sources. Only then can the
    // factories leave the pool and be deleted.
    EditorManager::instance()->closeAllEditors(false);
    Modulix::PluginManager::removeObject(m_projects);
    Modulix::PluginManager::removeObject(m_sources);
    delete m_projects;
    delete m_sources;
    // The list belongs to the whole process and would carry over into the next test;
    // recentFilesMenu() starts by requiring it to be empty.
    DocumentManager::instance()->clearRecentFiles();
}

void tst_OpenFiles::routing_data()
{
    QTest::addColumn<QString>("name"); // created in the temporary directory
    QTest::addColumn<QString>("openAs"); // what is handed over, %1 the created file
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("byDocumentFactory");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("switchesToEdit");

    // The flags travel as plain integers because the column is an int; routing() turns them back
    // into OpenFilesFlags.
    const int sw = ICore::SwitchModeOnOpen;
    const int ln = ICore::AllowLineNumberSuffix;
    QTest::newRow("project, switching") << "p.vxproj"
                                        << "%1" << sw << true << -1 << true;
    QTest::newRow("project, staying") << "p.vxproj"
                                      << "%1" << 0 << true << -1 << false;
    QTest::newRow("source, switching") << "s.vxs"
                                       << "%1" << sw << false << -1 << true;
    QTest::newRow("source, staying") << "s.vxs"
                                     << "%1" << 0 << false << -1 << false;
    // A marker and not a pattern: routing() replaces it with the path as seen from the current
    // directory. The factory must still receive the absolute name.
    QTest::newRow("relative name") << "r.vxs"
                                   << "relative" << sw << false << -1 << true;
    QTest::newRow("line suffix") << "s.vxs"
                                 << "%1:12" << (sw | ln) << false << 12 << true;
    // The other way to write a line number. Only the suffix flag is set here, so the line is
    // followed to 7 while the mode stays as it was.
    QTest::newRow("plus suffix") << "s.vxs"
                                 << "%1+7" << ln << false << 7 << false;
}

void tst_OpenFiles::routing()
{
    QFETCH(QString, name);
    QFETCH(QString, openAs);
    QFETCH(int, flags);
    QFETCH(bool, byDocumentFactory);
    QFETCH(int, line);
    QFETCH(bool, switchesToEdit);

    const QString file = makeFile(name);
    QVERIFY(!file.isEmpty());
    const QString handedOver = openAs == QLatin1String("relative")
        ? QDir::current().relativeFilePath(file)
        : openAs.arg(file);

    ICore::openFiles(QStringList(handedOver), ICore::OpenFilesFlags(flags));
    if (byDocumentFactory) {
        // The comparison is with the absolute name of the created file, so it also fails if a
        // suffix or a relative path gets through to the factory.
        QCOMPARE(m_projects->m_opened, QStringList(file));
        QVERIFY(m_sources->m_opened.isEmpty());
        // A project opens as a document without an editor, yet the switching row still expects the
        // Edit mode below.
        QVERIFY(!EditorManager::currentEditor());
    } else {
        QVERIFY(m_projects->m_opened.isEmpty());
        QCOMPARE(m_sources->m_opened, QStringList(file));
        // The static cast relies on the editor coming from SourceEditorFactory, which the
        // comparison above has just shown. A null pointer stays null and is caught by the next
        // check.
        auto editor = static_cast<TestEditor *>(EditorManager::currentEditor());
        QVERIFY(editor);
        QCOMPARE(editor->m_line, line);
    }
    // Checks both directions: the rows that stay fail if the mode changes to Edit.
    QCOMPARE(ModeManager::currentMode()->id() == Id("Edit"), switchesToEdit);
}

void tst_OpenFiles::failingFactoryDoesNotFallThrough()
{
    // The editor factory also lists the project type, but the document factory decides alone.
    const QString file = makeFile(QLatin1String("bad.vxproj"));
    ICore::openFiles(QStringList(file), ICore::SwitchModeOnOpen);
    QCOMPARE(m_projects->m_opened, QStringList(file));
    QVERIFY(m_sources->m_opened.isEmpty());
    QVERIFY(!EditorManager::currentEditor());
    // The switch depends on success: with SwitchModeOnOpen set, a file that fails to open leaves
    // the mode alone.
    QCOMPARE(ModeManager::currentMode(), m_otherMode);
}

void tst_OpenFiles::firstMatchingFactoryInPoolOrder()
{
    // Serves the same type as m_projects and is added after it, so it stands later in the pool and
    // must not be asked.
    ProjectFactory second;
    Modulix::PluginManager::addObject(&second);
    const QString file = makeFile(QLatin1String("first.vxproj"));
    ICore::openFiles(QStringList(file), ICore::OpenFilesFlags());
    // Taken out before the comparisons, because a failing QCOMPARE returns from the function and
    // would leave the pool with a pointer to a destroyed local object.
    Modulix::PluginManager::removeObject(&second);
    QCOMPARE(m_projects->m_opened, QStringList(file));
    QVERIFY(second.m_opened.isEmpty());
}

void tst_OpenFiles::stopOnFirstFailure_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("stop") << true;
    QTest::newRow("go on") << false;
}

void tst_OpenFiles::stopOnFirstFailure()
{
    QFETCH(bool, stop);
    const QString one = makeFile(QLatin1String("one.vxs"));
    const QString bad = makeFile(QLatin1String("bad.vxproj"));
    const QString three = makeFile(QLatin1String("three.vxproj"));
    const QString four = makeFile(QLatin1String("four.vxs"));
    // The failing file is second of four. With the stop flag, one is opened, bad is tried, and
    // three and four are never handed to a factory; without it, all four are tried.
    ICore::openFiles(
        { one, bad, three, four }, stop ? ICore::StopOnFirstFailure : ICore::OpenFilesFlags());
    if (stop) {
        QCOMPARE(m_projects->m_opened, QStringList(bad));
        QCOMPARE(m_sources->m_opened, QStringList(one));
    } else {
        // Each log shows the order within its own factory; the order between the two factories is
        // not compared.
        QCOMPARE(m_projects->m_opened, QStringList({ bad, three }));
        QCOMPARE(m_sources->m_opened, QStringList({ one, four }));
    }
}

void tst_OpenFiles::unopenableNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("expected"); // part of the message

    QTest::newRow("missing") << "missing" << int(ICore::SwitchModeOnOpen) << "does not exist";
    // The suffix must not hide the failure: the message is expected to name the file without ":3".
    QTest::newRow("missing with line")
        << "missing:3" << int(ICore::SwitchModeOnOpen | ICore::AllowLineNumberSuffix)
        << "does not exist";
    QTest::newRow("directory") << "directory" << int(ICore::SwitchModeOnOpen) << "is a directory";
    QTest::newRow("unreadable") << "unreadable" << int(ICore::SwitchModeOnOpen) << "cannot be read";
}

void tst_OpenFiles::unopenableNames()
{
    QFETCH(QString, kind);
    QFETCH(int, flags);
    QFETCH(QString, expected);
    if (kind == QLatin1String("unreadable")) // root reads every file
        VX_RUN_WITHOUT_ROOT();

    QString name;
    if (kind.startsWith(QLatin1String("missing"))) {
        name = m_dir.filePath(QLatin1String("missing.vxs"));
        if (kind.contains(QLatin1Char(':')))
            name += QLatin1String(":3");
    } else if (kind == QLatin1String("directory")) {
        name = m_dir.filePath(QLatin1String("folder.vxs"));
        QVERIFY(QDir().mkpath(name));
    } else {
        name = makeFile(QLatin1String("locked.vxs"));
        // The file exists and is a regular one, but its owner may only write to it, so the failure
        // comes from reading and from nothing else.
        QVERIFY(QFile::setPermissions(name, QFileDevice::WriteOwner));
    }
    // Puts one entry into the list, so the comparison at the end would notice a lost entry as well
    // as an added one.
    DocumentManager::addToRecentFiles(makeFile(QLatin1String("known.vxs")));
    const QList<DocumentManager::RecentFile> recent = DocumentManager::recentFiles();

    QString message;
    TestKit::ModalDialogAnswerer *answerer = expectMessageBox(&message);
    ICore::openFiles(QStringList(name), ICore::OpenFilesFlags(flags));
    QVERIFY(answerer->hasAnswered());
    QVERIFY2(message.startsWith(QLatin1String("Cannot Open File|")), qPrintable(message));
    QVERIFY2(message.contains(expected), qPrintable(message));
    // Cuts the line suffix off: "/tmp/x/missing.vxs:3" becomes "/tmp/x/missing.vxs". A name
    // without a colon stays whole.
    QVERIFY2(message.contains(QDir::toNativeSeparators(name.section(QLatin1Char(':'), 0, 0))),
        qPrintable(message));

    // Nothing else happened.
    QVERIFY(m_sources->m_opened.isEmpty());
    QVERIFY(!EditorManager::currentEditor());
    QCOMPARE(ModeManager::currentMode(), m_otherMode);
    QCOMPARE(DocumentManager::recentFiles(), recent);
}

void tst_OpenFiles::onlyRegularFilesReachAnEditor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("route");
    // Six kinds by four routes give 24 rows; a machine with a block device adds four more, one for
    // each route.
    QStringList kinds { "fifo", "socket", "link to /dev/zero", "link to /dev/null",
        "link to a fifo", "link to a regular file" };
    if (!blockDevice().isEmpty())
        kinds << QStringLiteral("link to a block device");
    const QStringList routes { "open files", "editor area", "recent files", "restored row" };
    for (const QString &kind : kinds) {
        for (const QString &route : routes)
            QTest::newRow(qPrintable(kind + QLatin1String(", ") + route)) << kind << route;
    }
}

// A pipe under a name an editor serves would block the editor's reading for good, a device
// would never end: neither reaches an editor, whichever way the name comes.
void tst_OpenFiles::onlyRegularFilesReachAnEditor()
{
    QFETCH(QString, kind);
    QFETCH(QString, route);
    const QString dir = m_dir.filePath(QLatin1String("special"));
    QVERIFY(QDir().mkpath(dir));
    const QString name = dir + QLatin1String("/special.vxs");
    // An entry left under this name would make creating the pipe, the socket or the link fail. For
    // a link this removes the link and not its target.
    QFile::remove(name);
    const bool regular = kind == QLatin1String("link to a regular file");
    // A restored row is made from a state in which the name was an open regular file.
    QByteArray state;
    if (route == QLatin1String("restored row")) {
        // The state must be saved while the name is still a regular file. The editor is then
        // closed and the file removed, so that the steps below can put something else under the
        // same name.
        QVERIFY(EditorManager::openEditor(makeFile(QLatin1String("special/special.vxs"))));
        state = EditorManager::instance()->saveState();
        QVERIFY(EditorManager::instance()->closeAllEditors(false));
        QVERIFY(QFile::remove(name));
        // Forgets the opening that was needed to make the state; the checks at the end count only
        // what happens after the file was replaced.
        m_sources->m_opened.clear();
    }
    const QByteArray native = QFile::encodeName(name);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        // Zeroing the structure also supplies the null that ends the path, which is why the check
        // below asks for a size strictly smaller than the array.
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::copy(native.constData(), native.constData() + native.size(), address.sun_path);
        // Binding is what creates the socket in the file system, and the entry stays there after
        // the descriptor is closed.
        const int bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::close(fd);
        // Checked only after the descriptor is closed, so a failed bind does not leak it.
        QCOMPARE(bound, 0);
    } else {
        // The target for "link to /dev/zero"; each of the other kinds replaces it below.
        QString target = QLatin1String("/dev/zero");
        if (kind == QLatin1String("link to /dev/null"))
            target = QLatin1String("/dev/null");
        if (kind == QLatin1String("link to a block device"))
            target = blockDevice();
        if (kind == QLatin1String("link to a fifo")) {
            target = dir + QLatin1String("/pipe");
            QFile::remove(target);
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        }
        // The counterpart to the refused kinds: a link as such is fine, and what it points to
        // decides.
        if (regular)
            target = makeFile(QLatin1String("special/regular.vxs"));
        QVERIFY(QFile::link(target, name));
    }

    QString message;
    TestKit::ModalDialogAnswerer *answerer = expectMessageBox(&message);
    if (route == QLatin1String("open files")) {
        ICore::openFiles(QStringList(name), ICore::OpenFilesFlags());
    } else if (route == QLatin1String("editor area")) {
        // Goes to the editor area directly, past ICore::openFiles(), so the refusal has to hold
        // there as well.
        EditorManager::openEditor(name);
    } else if (route == QLatin1String("recent files")) {
        DocumentManager::addToRecentFiles(name, Id("Test.SourceEditorFactory"));
        // The Recent Files menu is filled when the File menu is about to show. The test never
        // shows that menu, so it sends the signal itself.
        emit ActionManager::actionContainer("Veltranix.Menu.File")->menu()->aboutToShow();
        QMenu *recent = ActionManager::actionContainer("Veltranix.Menu.File.RecentFiles")->menu();
        QVERIFY(!recent->actions().isEmpty());
        // The newest entry comes first, and cleanup() emptied the list after the previous row, so
        // this is the special file.
        recent->actions().first()->trigger();
    } else {
        // Brings back the saved state although the name now stands for something else. If a
        // restored row is still waiting afterwards, activating it asks for its file.
        QVERIFY(EditorManager::instance()->restoreState(state));
        const QModelIndex row
            = EditorManager::instance()->openedEditorsModel()->firstRestoredEditor();
        if (row.isValid())
            EditorManager::instance()->activateEditorForIndex(row);
    }

    if (regular) {
        QVERIFY(!answerer->hasAnswered());
        // The editor gets the name of the link, not the path of its target.
        QCOMPARE(m_sources->m_opened, QStringList(name));
        QVERIFY(EditorManager::currentEditor());
    } else {
        QVERIFY(answerer->hasAnswered());
        // One wording for all refused kinds and all four routes. For a link it names the link
        // itself.
        QCOMPARE(message,
            QLatin1String("Cannot Open File|Cannot open the file:\n")
                + QDir::toNativeSeparators(name)
                + QLatin1String(" is not a regular file (a pipe, socket or device)."));
        QVERIFY(m_sources->m_opened.isEmpty());
        QVERIFY(!EditorManager::currentEditor());
    }
    // With a regular file it has answered nothing and must not stay around to catch a dialog of a
    // later test.
    delete answerer;
    QVERIFY(EditorManager::instance()->closeAllEditors(false));
    // Removes the pipe and the regular file that served as targets too, so the next row starts
    // without the directory. Links are removed without following them, so the devices are not
    // touched.
    QVERIFY(QDir(dir).removeRecursively());
}

void tst_OpenFiles::unopenableNamesAreReportedTogether()
{
    const QString good = makeFile(QLatin1String("good.vxs"));
    const QString gone1 = m_dir.filePath(QLatin1String("gone1.vxs"));
    const QString gone2 = m_dir.filePath(QLatin1String("gone2.vxs"));
    QString message;
    TestKit::ModalDialogAnswerer *answerer = expectMessageBox(&message);
    // The good file stands between two missing ones, so it opens only if the first failure does
    // not end the run. Both missing names must be in the same message.
    ICore::openFiles({ gone1, good, gone2 }, ICore::OpenFilesFlags());
    QVERIFY(answerer->hasAnswered());
    QVERIFY2(message.contains(QDir::toNativeSeparators(gone1))
            && message.contains(QDir::toNativeSeparators(gone2)),
        qPrintable(message));
    QCOMPARE(m_sources->m_opened, QStringList(good));

    // With the stop flag the report names the first and nothing after it is tried.
    m_sources->m_opened.clear();
    // An answerer serves one dialog, so the second call needs its own. The message is overwritten
    // when that box is answered.
    answerer = expectMessageBox(&message);
    ICore::openFiles({ gone1, good }, ICore::StopOnFirstFailure);
    QVERIFY(answerer->hasAnswered());
    QVERIFY(message.contains(QDir::toNativeSeparators(gone1)));
    QVERIFY(m_sources->m_opened.isEmpty());
}

// Thousands of names, some of them very long, give a box that still fits a screen: the first
// names, each cut to a line, and how many more failed.
void tst_OpenFiles::manyUnopenableNamesAreCounted()
{
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names << m_dir.filePath(QStringLiteral("gone-%1-%2.vxs").arg(i).arg(QString(400, 'n')));
    QString message;
    TestKit::ModalDialogAnswerer *answerer = expectMessageBox(&message);
    ICore::openFiles(names, ICore::OpenFilesFlags());
    QVERIFY(answerer->hasAnswered());
    // Only the start of the message is printed on failure, since it is built from names of more
    // than 400 characters.
    QVERIFY2(message.startsWith(QLatin1String("Cannot Open File|")), qPrintable(message.left(200)));
    const QStringList lines = message.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() <= 20, qPrintable(QString::number(lines.size())));
    // Of the 1000 names ten are listed, which leaves 990 to be counted in the last line.
    QVERIFY2(lines.last().contains(QLatin1String("990 more")), qPrintable(lines.last()));
    // Each name alone is longer than 400 characters, so a line within 120 shows that it was cut.
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 120, qPrintable(line));
    // The cut must keep the start of the file name readable, although the path of the temporary
    // directory stands before it.
    QVERIFY(message.contains(QStringLiteral("gone-0-")));
    QVERIFY(!message.contains(QStringLiteral("gone-999-")));
}

void tst_OpenFiles::dropOpensLocalFilesLater()
{
    const QString a = makeFile(QLatin1String("drop/a.vxs"));
    const QString b = makeFile(QLatin1String("drop/b.vxproj"));
    // The web address stands between two local files, so the test fails if it ends the list
    // instead of being passed over.
    const QList<QUrl> urls { QUrl::fromLocalFile(a),
        QUrl(QLatin1String("https://example.org/x.vxs")), QUrl::fromLocalFile(b) };
    QScopedPointer<QMimeData> data(urlData(urls));

    QVERIFY(sendDragEnter(data.data()));
    QVERIFY(sendDrop(data.data()));
    // Nothing opens inside the drop itself, and no second drag is taken while files wait.
    QVERIFY(m_sources->m_opened.isEmpty());
    QVERIFY(m_projects->m_opened.isEmpty());
    QVERIFY(!sendDragEnter(data.data()));

    // Runs the event loop until the delayed opening has happened. The project is compared without
    // waiting, so it must open in the same go as the source file.
    QTRY_COMPARE(m_sources->m_opened, QStringList(a));
    QCOMPARE(m_projects->m_opened, QStringList(b));
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    // Activation goes through the window system and may come later than the opening, so this is
    // waited for as well.
    QTRY_VERIFY(ICore::mainWindow()->isActiveWindow());
    // With the waiting files opened, the window takes drags again.
    QVERIFY(sendDragEnter(data.data()));
}

void tst_OpenFiles::dropWithoutLocalFilesIsIgnored()
{
    QScopedPointer<QMimeData> web(urlData({ QUrl(QLatin1String("https://example.org/a.vxs")) }));
    QVERIFY(!sendDragEnter(web.data()));
    QVERIFY(!sendDrop(web.data()));
    // Plain text that looks like a path is not a list of URLs and must not be taken for one.
    QScopedPointer<QMimeData> text(new QMimeData);
    text->setText(QLatin1String("/some/file.vxs"));
    QVERIFY(!sendDragEnter(text.data()));
    QVERIFY(!sendDrop(text.data()));
    QTest::qWait(100); // longer than the delay of a real drop
    QVERIFY(m_sources->m_opened.isEmpty());
    QCOMPARE(ModeManager::currentMode(), m_otherMode);
}

void tst_OpenFiles::remoteCommandOpensArguments()
{
    const QString a = makeFile(QLatin1String("remote/a.vxs"));
    const QString p = makeFile(QLatin1String("remote/p.vxproj"));
    // Called on the plugin directly, so no second process is needed. The options and the file
    // names are separate lists, and only the names are opened.
    m_core.plugin()->handleRemoteCommand(QStringList(QLatin1String("-client")), { a, p });
    QCOMPARE(m_sources->m_opened, QStringList(a));
    QCOMPARE(m_projects->m_opened, QStringList(p));
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
}

void tst_OpenFiles::openDialogsCancelledOpenNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Open") << QString("Veltranix.Open");
    QTest::newRow("Open With") << QString("Veltranix.OpenWith");
}

void tst_OpenFiles::openDialogsCancelledOpenNothing()
{
    QFETCH(QString, command);
    QString seen;
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog([&seen](QWidget *w) {
        seen = QLatin1String(w->metaObject()->className());
        qobject_cast<QDialog *>(w)->reject();
    });
    // The dialog is modal, so trigger() returns only after it was cancelled and the checks can
    // follow at once.
    ActionManager::command(Id(command))->action()->trigger();
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(seen, QLatin1String("QFileDialog"));
    QVERIFY(m_sources->m_opened.isEmpty());
    QVERIFY(m_projects->m_opened.isEmpty());
    QCOMPARE(ModeManager::currentMode(), m_otherMode);
}

void tst_OpenFiles::recentFilesMenu()
{
    ActionContainer *file = ActionManager::actionContainer("Veltranix.Menu.File");
    QMenu *recent = ActionManager::actionContainer("Veltranix.Menu.File.RecentFiles")->menu();
    QVERIFY(DocumentManager::recentFiles().isEmpty());
    // The menu is brought up to date by this signal, so each look at its entries is preceded by
    // one.
    emit file->menu()->aboutToShow();
    QVERIFY(!recent->isEnabled());
    QVERIFY(recent->actions().isEmpty());

    const QString a = makeFile(QLatin1String("recent/a.vxs"));
    const QString b = makeFile(QLatin1String("recent/b.vxs"));
    ICore::openFiles({ a, b }, ICore::OpenFilesFlags());
    QCOMPARE(EditorManager::currentEditor()->document()->fileName(), b);

    emit file->menu()->aboutToShow();
    QVERIFY(recent->isEnabled());
    QStringList texts;
    for (QAction *action : recent->actions())
        texts.append(action->isSeparator() ? QString::fromLatin1("--") : action->text());
    // The file opened last comes first. The expected texts go through the same shortening of the
    // home directory as the menu, so they match wherever the temporary directory lies.
    QCOMPARE(texts,
        QStringList({ QDir::toNativeSeparators(Utils::withTildeHomePath(b)),
            QDir::toNativeSeparators(Utils::withTildeHomePath(a)), QLatin1String("--"),
            QLatin1String("Clear Menu") }));
    const QVariant data = recent->actions().at(1)->data();
    // The type is checked first, because value() would quietly give an empty entry for data of
    // another type.
    QCOMPARE(data.userType(), QMetaType::type("Core::DocumentManager::RecentFile"));
    QCOMPARE(data.value<DocumentManager::RecentFile>().first, a);

    // An entry opens its file in the editor area.
    recent->actions().at(1)->trigger();
    QCOMPARE(EditorManager::currentEditor()->document()->fileName(), a);

    // Shown again, the menu is built from scratch.
    emit file->menu()->aboutToShow();
    // Two files, the separator and "Clear Menu" make four. Entries left from before would raise
    // the count, and so would a second entry for the file that was just opened again.
    QCOMPARE(recent->actions().size(), 4);

    recent->actions().last()->trigger();
    QVERIFY(DocumentManager::recentFiles().isEmpty());
    emit file->menu()->aboutToShow();
    QVERIFY(!recent->isEnabled());
    QVERIFY(recent->actions().isEmpty());
}

void tst_OpenFiles::recentFileThatWentAway()
{
    const QString gone = makeFile(QLatin1String("recent/gone.vxs"));
    DocumentManager::addToRecentFiles(gone);
    QVERIFY(QFile::remove(gone));
    ActionContainer *file = ActionManager::actionContainer("Veltranix.Menu.File");
    QMenu *recent = ActionManager::actionContainer("Veltranix.Menu.File.RecentFiles")->menu();
    emit file->menu()->aboutToShow();
    // The missing file, the separator and "Clear Menu": building the menu does not drop a file
    // that is gone, which is noticed only when the entry is chosen.
    QCOMPARE(recent->actions().size(), 3);

    QString message;
    TestKit::ModalDialogAnswerer *answerer = expectMessageBox(&message);
    recent->actions().first()->trigger();
    QVERIFY(answerer->hasAnswered());
    QVERIFY2(message.contains(QLatin1String("does not exist")), qPrintable(message));
    QVERIFY(m_sources->m_opened.isEmpty());
    QCOMPARE(ModeManager::currentMode(), m_otherMode);
}

void tst_OpenFiles::newItemDialog_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("defaultLocation");
    QTest::addColumn<bool>("useProjectsDirectory");
    QTest::addColumn<QString>("expectedPath"); // "projects", "visited", "initial" or literal

    const int project = IWizard::ProjectWizard;
    const int file = IWizard::FileWizard;
    // A given location wins even though the projects directory is switched on.
    QTest::newRow("given location") << project << "/given" << true << "/given";
    QTest::newRow("project in projects directory") << project << "" << true << "projects";
    QTest::newRow("project where last visited") << project << "" << false << "visited";
    // The projects directory is for projects only: it is switched on here, and a file wizard still
    // starts in the initial directory.
    QTest::newRow("file") << file << "" << true << "initial";
    QTest::newRow("class") << int(IWizard::ClassWizard) << "" << false << "initial";
}

void tst_OpenFiles::newItemDialog()
{
    QFETCH(int, kind);
    QFETCH(QString, defaultLocation);
    QFETCH(bool, useProjectsDirectory);
    QFETCH(QString, expectedPath);

    // These settings are shared by the whole process, so each row sets all three and does not rely
    // on the row before.
    DocumentManager::setProjectsDirectory(m_dir.filePath(QLatin1String("projects")));
    DocumentManager::setUseProjectsDirectory(useProjectsDirectory);
    DocumentManager::setFileDialogLastVisitedDirectory(m_dir.filePath(QLatin1String("visited")));
    // The markers are replaced by what DocumentManager reports after the settings are made, so the
    // comparison uses the form in which it hands out the paths.
    if (expectedPath == QLatin1String("projects"))
        expectedPath = DocumentManager::projectsDirectory();
    else if (expectedPath == QLatin1String("visited"))
        expectedPath = DocumentManager::fileDialogLastVisitedDirectory();
    else if (expectedPath == QLatin1String("initial"))
        expectedPath = DocumentManager::fileDialogInitialDirectory();
    // Without this, an empty expectation would match a wizard that was given no path.
    QVERIFY(!expectedPath.isEmpty());

    // One wizard runs at once: no dialog, no platform.
    TestWizard wizard { IWizard::WizardKind(kind) };
    QVariantMap extra;
    extra.insert(QLatin1String("Key"), 1);
    ICore::showNewItemDialog(
        QLatin1String("Title"), QList<IWizard *> { &wizard }, defaultLocation, extra);
    QCOMPARE(wizard.m_runs, 1);
    QCOMPARE(wizard.m_path, expectedPath);
    // The platform must have been passed as an empty string; "unset" would mean the wizard never
    // received one.
    QCOMPARE(wizard.m_platform, QString());
    QCOMPARE(wizard.m_parent, static_cast<QWidget *>(ICore::mainWindow()));
    QCOMPARE(wizard.m_extraValues, extra);
}

void tst_OpenFiles::newItemDialogChoosesAmongSeveral_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void tst_OpenFiles::newItemDialogChoosesAmongSeveral()
{
    QFETCH(bool, accept);
    TestWizard first(IWizard::FileWizard, QLatin1String("first"));
    TestWizard second(IWizard::FileWizard, QLatin1String("second"));
    QString title;
    TestKit::ModalDialogAnswerer *answerer
        = TestKit::answerNextModalDialog([&title, accept](QWidget *w) {
              auto dialog = qobject_cast<Internal::NewDialog *>(w);
              QVERIFY(dialog);
              title = dialog->windowTitle();
              // Nothing is selected before accepting, so the dialog has to come with the first
              // wizard already chosen.
              if (accept)
                  dialog->accept();
              else
                  dialog->reject();
          });
    ICore::showNewItemDialog(
        QLatin1String("Make Something"), QList<IWizard *> { &first, &second }, QLatin1String("/x"));
    QVERIFY(answerer->hasAnswered());
    QCOMPARE(title, QLatin1String("Make Something"));
    // Cancelling runs neither wizard, and accepting runs only the first.
    QCOMPARE(first.m_runs, accept ? 1 : 0);
    QCOMPARE(second.m_runs, 0);

    // No wizard: nothing at all.
    ICore::showNewItemDialog(QLatin1String("Nothing"), QList<IWizard *>());
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_OpenFiles::newFileAnnouncesBeforeCollecting()
{
    // A wizard that joins the pool only when the dialog is announced is still offered.
    TestWizard late(IWizard::FileWizard, QLatin1String("late"));
    // The connection is kept because the lambda refers to a local wizard: it has to be cut before
    // the function ends, or a later request would add a destroyed object.
    QMetaObject::Connection c = connect(ICore::instance(), &ICore::newItemsDialogRequested, this,
        [&late] { Modulix::PluginManager::addObject(&late); });
    // The late wizard is the only one offered, so it runs at once without a dialog to answer.
    ActionManager::command("Veltranix.New")->action()->trigger();
    disconnect(c);
    // Done before the comparisons, since a failing one leaves the function while the wizard is
    // destroyed with it.
    Modulix::PluginManager::removeObject(&late);
    QCOMPARE(late.m_runs, 1);
    // The New command gives no location, so a file wizard gets the same directory as in the "file"
    // row of newItemDialog().
    QCOMPARE(late.m_path, DocumentManager::fileDialogInitialDirectory());
}

// Creates the application object and runs the private slots. The included moc file is needed
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_OpenFiles)

#include "tst_openfiles.moc"
