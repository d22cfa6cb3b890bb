// The file wizard flow, run headless over temporary folders: the standard dialog, the pooled
// extensions with their pages, generation on the rule's occasions, the overwrite prompt and
// what is refused, atomic writing, opening in editors and the failures on the way. The core
// creates process-wide singletons, so this suite has its own executable.

#include <core/basefilewizard.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/ieditorfactory.h>
#include <core/ifilewizardextension.h>
#include <core/mimedatabase.h>
#include <core/standardfilewizard.h>
#include <core/wizarddialogparameters.h>
#include <core/wizardeventloop.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>
#include <unprivilegedrun.h>
#include <utils/filewizarddialog.h>
#include <utils/hostosinfo.h>

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWizard>
#include <QtTest>

#include <functional>

using namespace Core;

namespace {

// The factory's mimeTypes() and the documents of WizardEditor use this constant, while the XML in
// initTestCase() and the test preferredSuffix() spell the name out. All of them have to change
// together, or .wzt files no longer lead to the test editor.
const char wizardType[] = "text/x-vx-wizard";

// Answers modal windows in turn: each step waits for an active modal window of its class. Message
// boxes that no step expects are recorded and closed, and so is any window once the steps are
// used up, so a run never hangs.
class ModalSteps : public QObject
{
public:
    // Polling starts at construction and goes on inside the nested event loops of modal windows,
    // because a timer event is served there too. That is how steps get their turn while
    // runWizard() blocks the test function.
    ModalSteps()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &ModalSteps::poll);
        m_timer.start();
    }

    // Only queues the step, so actions run later, from poll(). Whatever an action captures by
    // reference has to live until the run is over.
    ModalSteps &on(const char *className, std::function<void(QWidget *)> action)
    {
        m_steps.append({ QByteArray(className), action });
        return *this;
    }
    ModalSteps &onWizard(std::function<void(QWizard *)> action)
    {
        // The cast needs no check of its own, since poll() hands a widget to this action only
        // after inherits("QWizard") has held. Subclasses such as Utils::FileWizardDialog pass that
        // test as well.
        return on("QWizard", [action](QWidget *w) { action(static_cast<QWizard *>(w)); });
    }
    ModalSteps &click(QWizard::WizardButton button)
    {
        return onWizard([button](QWizard *w) { w->button(button)->click(); });
    }
    ModalSteps &typeName(const QString &name)
    {
        return onWizard([name](QWizard *w) {
            // The line edit is found by its object name, so the step needs a dialog page whose
            // field is called nameLineEdit.
            w->findChild<QLineEdit *>(QLatin1String("nameLineEdit"))->setText(name);
        });
    }

    // A step leaves the queue before its action runs. True therefore means that each expected
    // window came up, not that the checks inside the actions passed; those report their failures
    // themselves.
    bool done() const { return m_steps.isEmpty(); }

    // Titles and texts of the message boxes that no step took. Both lists grow together, so the
    // same index in each belongs to one box.
    QStringList boxTitles;
    QStringList boxTexts;

private:
    struct Step
    {
        QByteArray className;
        std::function<void(QWidget *)> action;
    };

    void poll()
    {
        QWidget *widget = QApplication::activeModalWidget();
        // With no modal window, or one not visible yet, the step stays queued and the next tick
        // looks again.
        if (!widget || !widget->isVisible())
            return;
        // inherits() accepts base classes too: a step for "QDialog" would also match a wizard or a
        // message box. Only the front step is compared, so windows must come in the order in which
        // the steps were queued.
        if (!m_steps.isEmpty() && widget->inherits(m_steps.front().className.constData())) {
            // The step is taken out before its action is called, so the action cannot be served
            // twice, and done() is already true when the last action closes its window.
            m_steps.takeFirst().action(widget);
            return;
        }
        // Reached when the box is not what the front step waits for. It is closed even with steps
        // left over, and the test then sees the unexpected text in boxTexts or the unserved steps
        // through done().
        if (auto box = qobject_cast<QMessageBox *>(widget)) {
            boxTitles.append(box->windowTitle());
            boxTexts.append(box->text());
            // Clicking Ok lets the caller see the ordinary answer; a box without that button is
            // rejected instead.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
            return;
        }
        // The slot is invoked by name because the window is known only as a QWidget here, and
        // reject() belongs to QDialog.
        if (m_steps.isEmpty())
            QMetaObject::invokeMethod(widget, "reject");
    }

    QList<Step> m_steps;
    QTimer m_timer;
};

// Puts a replaceable function in the place of real file generation, so that each test decides
// which files come out, and notes how often and with what values the wizard asked. Everything else
// runs through the real wizard classes.
class TestFileWizard : public StandardFileWizard
{
public:
    explicit TestFileWizard(const BaseFileWizardParameters &parameters)
        : StandardFileWizard(parameters)
    {
    }

    using BaseFileWizard::writeFiles;

    QList<GeneratedFile> generateFilesInDirectory(
        const QString &path, const QString &name, QString *errorMessage) const override
    {
        // Counted before the generator is called, so a generation that fails counts as well.
        ++generations;
        lastPath = path;
        lastName = name;
        return generator(path, name, errorMessage);
    }

    // Has to be set before the wizard runs, since calling an empty std::function throws. init()
    // installs a default, and tests replace it where they need other files.
    std::function<QList<GeneratedFile>(const QString &, const QString &, QString *)> generator;
    // The record is mutable because generateFilesInDirectory() is a const method and still has to
    // update it.
    mutable int generations = 0;
    mutable QString lastPath;
    mutable QString lastName;
};

// Writes each call by the wizard into one log, in the order the calls arrive. Comparing the whole
// log with an expected list checks the order and the number of calls at once, and shows which
// calls were never made.
class TestExtension : public IFileWizardExtension
{
public:
    explicit TestExtension(const QString &name, int pageCount)
        : m_name(name)
        , m_pageCount(pageCount)
    {
    }

    QList<QWizardPage *> pagesForWizard(IWizard *) override
    {
        log.append(QLatin1String("pages"));
        QList<QWizardPage *> pages;
        for (int i = 1; i <= m_pageCount; ++i) {
            auto page = new QWizardPage;
            // Each page gets two names: page 1 of extension "A" is titled "Long title A1" and
            // carries "Short A1" as a property. The progress list is expected to show the short
            // one, so the two must differ.
            page->setTitle(QString("Long title %1%2").arg(m_name).arg(i));
            page->setProperty("shortTitle", QString("Short %1%2").arg(m_name).arg(i));
            pages.append(page);
        }
        return pages;
    }
    bool processGeneratedFiles(const QList<GeneratedFile> &files, bool *removeOpenProjectAttribute,
        QString *errorMessage) override
    {
        // Only files that already exist are named in the log entry. "process:proj.wzt,plain.wzt"
        // thus proves that both were on disk when the call came; had the wizard called before
        // writing, the entry would be a bare "process:".
        QStringList onDisk;
        for (const GeneratedFile &file : files) {
            if (QFileInfo::exists(file.path()))
                onDisk.append(QFileInfo(file.path()).fileName());
        }
        log.append(QLatin1String("process:") + onDisk.join(QLatin1Char(',')));
        *removeOpenProjectAttribute = removeProjectAttribute;
        // A non-empty failureText is the switch that makes this extension fail, and the same text
        // becomes the error message. The remove flag has been set by then in either case.
        if (!failureText.isEmpty()) {
            *errorMessage = failureText;
            return false;
        }
        return true;
    }
    void adjustGeneratedFile(GeneratedFile *file) override
    {
        // Logged even when there is nothing to append. With adjustment set, "project\n" becomes
        // "project\nadjusted\n", so a file adjusted twice would show the added line twice.
        log.append(QLatin1String("adjust:") + QFileInfo(file->path()).fileName());
        if (!adjustment.isEmpty())
            file->setContents(file->contents() + adjustment);
    }
    void firstExtensionPageShown(
        const QList<GeneratedFile> &files, const QVariantMap &extraValues) override
    {
        // The count of files shows that the generated list reached the extension before anything
        // was written.
        log.append(QString("shown:%1").arg(files.size()));
        shownExtraValues = extraValues;
    }

    QStringList log;
    // Handed back through processGeneratedFiles(); true asks the wizard to take the
    // open-as-project attribute off the files.
    bool removeProjectAttribute = false;
    QString failureText;
    QString adjustment;
    QVariantMap shownExtraValues;

private:
    QString m_name;
    int m_pageCount;
};

// A minimal editor that opens a file without reading it: success only means that a document with
// the given name exists. That is enough for openedFiles(), which asks each editor's document for
// its file name.
class WizardEditor : public TestKit::TestEditorBase
{
public:
    WizardEditor()
    {
        m_widget = new QWidget;
        setWidget(m_widget);
    }
    // The widget is created without a parent in the constructor, so the editor deletes it here.
    ~WizardEditor() override { delete m_widget; }
    bool openFile(QString *errorString, const QString &fileName, const QString &) override
    {
        // The switch for a failing editor. The whole path is searched, not just the file name, and
        // no document is created in this case.
        if (fileName.contains(QLatin1String("broken"))) {
            *errorString = QLatin1String("broken on purpose");
            return false;
        }
        m_document.reset(new TestKit::TestDocument(fileName, QLatin1String(wizardType)));
        return true;
    }
    // Null until openFile() has succeeded once.
    IDocument *document() override { return m_document.data(); }

    QWidget *m_widget;
    QScopedPointer<TestKit::TestDocument> m_document;
};

// Links the test MIME type to WizardEditor. A file such as hello.wzt gets its type from the glob
// *.wzt and, through mimeTypes(), this factory. It has to be in the object pool for that, which
// initTestCase() sees to.
class WizardEditorFactory : public IEditorFactory
{
public:
    Id id() const override { return Id("Test.WizardEditor"); }
    QString displayName() const override { return QLatin1String("Wizard files"); }
    QStringList mimeTypes() const override { return { QLatin1String(wizardType) }; }
    IDocument *open(const QString &) override { return nullptr; }
    IEditor *createEditor(QWidget *parent) override
    {
        auto editor = new WizardEditor;
        editor->setParent(parent);
        return editor;
    }
};

// Without attributes a file is expected to be written but not opened. Tests pass an attribute only
// where opening, or generation by someone else, is the point.
GeneratedFile makeFile(const QString &path, const QByteArray &contents,
    GeneratedFile::Attributes attributes = GeneratedFile::Attributes())
{
    GeneratedFile file(path);
    file.setBinaryContents(contents);
    file.setAttributes(attributes);
    return file;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    // Creates the parent folders as well. The result of mkpath() is not needed, because opening
    // the file fails if its folder is missing, and that turns the return value to false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QStringList openedFiles()
{
    QStringList names;
    for (IEditor *editor : EditorManager::instance()->openedEditors())
        names.append(QFileInfo(editor->document()->fileName()).fileName());
    // Sorted, so comparisons do not depend on the order in which the editors were opened. Only
    // names without folders are returned, and a file opened in two editors would appear twice.
    names.sort();
    return names;
}

} // anonymous namespace

// The core, the MIME types and the factory are set up once for all tests, while the wizard, the
// extensions and the contents of the work folder belong to a single test. Qt Test calls init() and
// cleanup() around every test function and also around every data row, so rows do not see each
// other's files.
class tst_BaseFileWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void describesItselfFromParameters();
    void standardRunWritesAndOpens();
    void extensionPagesGenerateOnFirstExtensionPage();
    void cancelAfterGenerationWritesNothing();
    void overwritePrompt_data();
    void overwritePrompt();
    void externallyGeneratedStaysTickedAndUnwritten();
    void thingsInTheWayAreRefused_data();
    void thingsInTheWayAreRefused();
    void readOnlyFileIsRefused();
    void generationFailure();
    void nothingOutsideTheFolder_data();
    void nothingOutsideTheFolder();
    void writeFailureStopsAtFirst();
    void processingFailureOpensNothing();
    void editorFailureIsReported();
    void uppercaseFirstLetter();
    void emptyPathRunsNothing();
    void buildFileName_data();
    void buildFileName();
    void preferredSuffix();
    void eventLoopServesOneDialog();

private:
    QString path(const QString &name) const { return m_work.filePath(name); }
    void run(ModalSteps &steps, const QVariantMap &extraValues = QVariantMap());

    // Members are destroyed in reverse order, so the folder given to the core outlives m_core. It
    // is separate from m_work, which cleanup() empties after each test.
    QTemporaryDir m_dir;
    QTemporaryDir m_work;
    TestKit::CoreStarter m_core;
    // Registered in the pool by address while being a plain member, so it must be taken out again
    // before this object goes away.
    WizardEditorFactory m_factory;
    BaseFileWizardParameters m_parameters;
    TestFileWizard *m_wizard = nullptr;
    // Extensions created by the current test. A test that adds one to the pool has to list it here
    // too; otherwise cleanup() leaves it there and it takes part in the tests that follow.
    QList<TestExtension *> m_extensions;
};

void tst_BaseFileWizard::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // Two types are defined: one with the glob *.wzt, which gives .wzt files their type and the
    // wizard its suffix, and one with no glob at all, for the case in preferredSuffix() where
    // nothing can be found.
    QByteArray xml = "<?xml version=\"1.0\"?>"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                     "<mime-type type=\"text/x-vx-wizard\"><comment>Wizard output</comment>"
                     "<glob pattern=\"*.wzt\"/></mime-type>"
                     "<mime-type type=\"application/x-vx-noglob\"><comment>No glob</comment>"
                     "</mime-type></mime-info>";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(&buffer, &error), qPrintable(error));
    // The MIME types and the editor factory are in place before finishStartup(), so startup ends
    // with both available.
    Modulix::PluginManager::addObject(&m_factory);
    QVERIFY(m_core.finishStartup());

    m_parameters.setDisplayName(QLatin1String("Test Wizard"));
    m_parameters.setId(QLatin1String("T.Test"));
    m_parameters.setCategory(QLatin1String("T.Cat"));
    m_parameters.setDisplayCategory(QLatin1String("Tests"));
    m_parameters.setDescription(QLatin1String("Makes test files."));
    m_parameters.setDescriptionImage(QLatin1String("/picture.png"));
    m_parameters.setFlags(IWizard::PlatformIndependent);
}

void tst_BaseFileWizard::cleanupTestCase()
{
    // The factory leaves the pool while the plugin manager still exists; only then is the core
    // stopped and, last of all, the manager deleted.
    Modulix::PluginManager::removeObject(&m_factory);
    m_core.stop();
    m_core.deletePluginManager();
}

void tst_BaseFileWizard::init()
{
    QVERIFY(m_work.isValid());
    // A new wizard for each test, so the counters start at zero and a generator set by an earlier
    // test is gone.
    m_wizard = new TestFileWizard(m_parameters);
    // One file by default, opened in an editor.
    m_wizard->generator = [](const QString &path, const QString &name, QString *) {
        // With the name "x" this yields x.wzt in the work folder, holding "generated\n" and marked
        // for opening in an editor.
        return QList<GeneratedFile> { makeFile(
            BaseFileWizard::buildFileName(path, name, QLatin1String("wzt")), "generated\n",
            GeneratedFile::OpenInEditorAttribute) };
    };
}

void tst_BaseFileWizard::cleanup()
{
    // Editors are closed first, while the files they show still exist.
    EditorManager::instance()->closeAllEditors(false);
    for (TestExtension *extension : qAsConst(m_extensions)) {
        // Removal from the pool comes before the delete, so the pool never holds a pointer to a
        // destroyed extension.
        Modulix::PluginManager::removeObject(extension);
        delete extension;
    }
    m_extensions.clear();
    delete m_wizard;
    m_wizard = nullptr;
    // remove() deletes the folder with everything in it. The object keeps its path, so making the
    // same folder again gives the next test an empty one.
    m_work.remove();
    QVERIFY(QDir().mkpath(m_work.path()));
}

// Blocks until the wizard is through, with the steps answering its windows meanwhile, so all steps
// must be queued before this call. A failed check in here returns only from run(): the test is
// marked as failed, but the caller still goes on to its own comparisons.
void tst_BaseFileWizard::run(ModalSteps &steps, const QVariantMap &extraValues)
{
    m_wizard->runWizard(m_work.path(), nullptr, QString(), extraValues);
    QVERIFY2(steps.done(), "not every window the test expected came up");
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_BaseFileWizard::describesItselfFromParameters()
{
    // The kind here and the flags below are compared as plain numbers, so renumbering the
    // enumerators would fail this test.
    QCOMPARE(int(m_wizard->kind()), 1);
    QCOMPARE(m_wizard->displayName(), QString("Test Wizard"));
    QCOMPARE(m_wizard->id(), QString("T.Test"));
    QCOMPARE(m_wizard->category(), QString("T.Cat"));
    QCOMPARE(m_wizard->displayCategory(), QString("Tests"));
    QCOMPARE(m_wizard->description(), QString("Makes test files."));
    QCOMPARE(m_wizard->descriptionImage(), QString("/picture.png"));
    QCOMPARE(int(m_wizard->flags()), 1);
    QVERIFY(m_wizard->icon().isNull());
    QCOMPARE(m_wizard->baseFileWizardParameters().id(), QString("T.Test"));
}

void tst_BaseFileWizard::standardRunWritesAndOpens()
{
    // The three files cover a plain file to open, one in nested folders that do not exist yet and
    // is not to be opened, and a second one to open.
    m_wizard->generator = [](const QString &path, const QString &name, QString *) {
        return QList<GeneratedFile> {
            makeFile(BaseFileWizard::buildFileName(path, name, QLatin1String("wzt")), "main\n",
                GeneratedFile::OpenInEditorAttribute),
            makeFile(path + QLatin1String("/sub/deeper/extra.wzt"), "extra\n"),
            makeFile(path + QLatin1String("/notes.wzt"), "notes\n",
                GeneratedFile::OpenInEditorAttribute),
        };
    };
    // The pointer turns null when the dialog is destroyed, which lets the last check show that the
    // dialog does not outlive runWizard().
    QPointer<QWizard> dialog;
    QString title;
    ModalSteps steps;
    // This step only looks and leaves the dialog open, so the next step meets the same window on a
    // later tick. A failed check in the lambda ends just the lambda.
    steps.onWizard([&](QWizard *w) {
        dialog = w;
        title = w->windowTitle();
        QVERIFY(qobject_cast<Utils::FileWizardDialog *>(w));
        QCOMPARE(static_cast<Utils::FileWizardDialog *>(w)->path(), m_work.path());
    });
    steps.typeName(QLatin1String("hello")).click(QWizard::FinishButton);
    run(steps);

    QCOMPARE(title, QString("New Test Wizard"));
    QCOMPARE(m_wizard->generations, 1);
    QCOMPARE(m_wizard->lastName, QString("hello"));
    QCOMPARE(m_wizard->lastPath, m_work.path());
    QCOMPARE(readFile(path("hello.wzt")), QByteArray("main\n"));
    QCOMPARE(readFile(path("sub/deeper/extra.wzt")), QByteArray("extra\n"));
    QCOMPARE(readFile(path("notes.wzt")), QByteArray("notes\n"));
    // extra.wzt is written but missing here, because it has no attribute that asks for an editor.
    QCOMPARE(openedFiles(), (QStringList { "hello.wzt", "notes.wzt" }));
    QVERIFY2(steps.boxTitles.isEmpty(), qPrintable(steps.boxTexts.join('\n')));
    QVERIFY(dialog.isNull());
}

void tst_BaseFileWizard::extensionPagesGenerateOnFirstExtensionPage()
{
    auto withPages = new TestExtension(QLatin1String("A"), 2);
    withPages->removeProjectAttribute = true;
    withPages->adjustment = QLatin1String("adjusted\n");
    // An extension without pages is still asked for them, yet it takes no further part: its log is
    // expected to end after "pages".
    auto withoutPages = new TestExtension(QLatin1String("B"), 0);
    m_extensions = { withPages, withoutPages };
    Modulix::PluginManager::addObject(withPages);
    Modulix::PluginManager::addObject(withoutPages);
    m_wizard->generator = [](const QString &path, const QString &, QString *) {
        return QList<GeneratedFile> {
            makeFile(path + QLatin1String("/proj.wzt"), "project\n",
                GeneratedFile::OpenAsProjectAttribute),
            makeFile(path + QLatin1String("/plain.wzt"), "plain\n"),
        };
    };

    // Values that no real count can have, so a step that never ran cannot pass for a correct
    // result.
    int generationsOnFirstPage = -1;
    int generationsAfterSecondPage = -1;
    QStringList shortTitles;
    ModalSteps steps;
    steps.typeName(QLatin1String("x"));
    // Runs while the location page is still shown. The page titles are read and the count, still
    // 0, is taken before next() moves to the first extension page and triggers the first
    // generation.
    steps.onWizard([&](QWizard *w) {
        auto wizard = static_cast<Utils::Wizard *>(w);
        for (int id : wizard->pageIds())
            shortTitles.append(wizard->wizardProgress()->item(id)->title());
        generationsOnFirstPage = m_wizard->generations;
        w->next();
    });
    steps.click(QWizard::NextButton); // second extension page: no generation
    // Shown on the second extension page, where the count is still 1. Going back enters the first
    // extension page again and raises it to 2; the Next and Finish that follow add nothing.
    steps.onWizard([&](QWizard *w) {
        generationsAfterSecondPage = m_wizard->generations;
        w->back(); // the first extension page again: generation again
    });
    steps.click(QWizard::NextButton).click(QWizard::FinishButton);
    run(steps, QVariantMap { { QLatin1String("key"), 42 } });

    QCOMPARE(generationsOnFirstPage, 0);
    QCOMPARE(generationsAfterSecondPage, 1);
    QCOMPARE(m_wizard->generations, 2);
    QCOMPARE(shortTitles, (QStringList { "Location", "Short A1", "Short A2" }));
    // Two "shown" entries match the two generations, but files are adjusted once, after Finish,
    // and processed once they are on disk. This is why each file ends up with a single "adjusted"
    // line.
    QCOMPARE(withPages->log,
        (QStringList { "pages", "shown:2", "shown:2", "adjust:proj.wzt", "adjust:plain.wzt",
            "process:proj.wzt,plain.wzt" }));
    QCOMPARE(withPages->shownExtraValues.value(QLatin1String("key")).toInt(), 42);
    QCOMPARE(withoutPages->log, QStringList { "pages" });
    QCOMPARE(readFile(path("proj.wzt")), QByteArray("project\nadjusted\n"));
    QCOMPARE(readFile(path("plain.wzt")), QByteArray("plain\nadjusted\n"));
    // The extension asked to drop "open as project": the project file opens in an editor.
    QCOMPARE(openedFiles(), QStringList { "proj.wzt" });
    QVERIFY(steps.boxTitles.isEmpty());
}

void tst_BaseFileWizard::cancelAfterGenerationWritesNothing()
{
    auto extension = new TestExtension(QLatin1String("A"), 1);
    m_extensions = { extension };
    Modulix::PluginManager::addObject(extension);
    ModalSteps steps;
    // Next enters the extension page and causes a generation, so files exist in memory when Cancel
    // is clicked. The log must stop at "shown:1", without adjusting or processing.
    steps.typeName(QLatin1String("x")).click(QWizard::NextButton).click(QWizard::CancelButton);
    run(steps);
    QCOMPARE(m_wizard->generations, 1);
    QCOMPARE(extension->log, (QStringList { "pages", "shown:1" }));
    QVERIFY(QDir(m_work.path()).isEmpty());
    QVERIFY(steps.boxTitles.isEmpty());
    QVERIFY(openedFiles().isEmpty());
}

void tst_BaseFileWizard::overwritePrompt_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("untick");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("written");

    // Each row names the files present beforehand, the ones unticked in the prompt, the answer and
    // the files that must be new afterwards. Here a and b exist and a is unticked: a keeps its old
    // text, b is replaced, and c, which did not exist, is written without being asked about.
    QTest::newRow("one of two kept") << QStringList { "a.wzt", "b.wzt" } << QStringList { "a.wzt" }
                                     << true << QStringList { "b.wzt", "c.wzt" };
    QTest::newRow("two of three kept")
        << QStringList { "a.wzt", "b.wzt" } << QStringList { "a.wzt", "b.wzt" } << true
        << QStringList { "c.wzt" };
    // Keeping every file is a valid answer: nothing is written, and no message box may appear.
    QTest::newRow("every file kept")
        << QStringList { "a.wzt", "b.wzt", "c.wzt" } << QStringList { "a.wzt", "b.wzt", "c.wzt" }
        << true << QStringList();
    // Cancelling stops the whole run, so b.wzt and c.wzt are not created either, although neither
    // was in conflict.
    QTest::newRow("cancelled") << QStringList { "a.wzt" } << QStringList() << false
                               << QStringList();
}

void tst_BaseFileWizard::overwritePrompt()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, untick);
    QFETCH(bool, accept);
    QFETCH(QStringList, written);

    for (const QString &name : existing)
        QVERIFY(writeFile(path(name), "old\n"));
    m_wizard->generator = [](const QString &path, const QString &, QString *) {
        QList<GeneratedFile> files;
        for (const char *name : { "a.wzt", "b.wzt", "c.wzt" })
            files.append(makeFile(path + QLatin1Char('/') + QLatin1String(name), "new\n"));
        return files;
    };
    QStringList listed;
    ModalSteps steps;
    steps.typeName(QLatin1String("x")).click(QWizard::FinishButton);
    // The wizard itself would match "QDialog" too, so the title check makes sure that this is the
    // prompt.
    steps.on("QDialog", [&](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Overwrite Existing Files"));
        QCOMPARE(dialog->parentWidget(), static_cast<QWidget *>(ICore::mainWindow()));
        // The cast needs the view to show a QStandardItemModel directly; with a proxy model in
        // between it would give null.
        auto model = qobject_cast<QStandardItemModel *>(dialog->findChild<QTreeView *>()->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            QStandardItem *item = model->item(row);
            listed.append(item->text());
            // Every listed file starts ticked, that is, marked for overwriting. The step then
            // unticks the files named by the row.
            QCOMPARE(item->checkState(), Qt::Checked);
            if (untick.contains(item->text()))
                item->setCheckState(Qt::Unchecked);
        }
        auto buttons = dialog->findChild<QDialogButtonBox *>();
        buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    run(steps);

    // The prompt must list exactly the files that exist, in the order in which they were
    // generated.
    QCOMPARE(listed, existing);
    for (const char *name : { "a.wzt", "b.wzt", "c.wzt" }) {
        const QString file = QLatin1String(name);
        // Three outcomes are told apart: written files hold "new", files kept or left by a cancel
        // hold "old", and files that neither existed nor were written are missing.
        QByteArray expected = "<missing>";
        if (written.contains(file))
            expected = "new\n";
        else if (existing.contains(file))
            expected = "old\n";
        QCOMPARE(readFile(path(file)), expected);
    }
    QVERIFY(steps.boxTitles.isEmpty());
}

void tst_BaseFileWizard::externallyGeneratedStaysTickedAndUnwritten()
{
    QVERIFY(writeFile(path("outside.wzt"), "made elsewhere\n"));
    QVERIFY(writeFile(path("mine.wzt"), "old\n"));
    m_wizard->generator = [](const QString &path, const QString &, QString *) {
        return QList<GeneratedFile> {
            makeFile(path + QLatin1String("/outside.wzt"), "never written\n",
                GeneratedFile::ExternallyGeneratedAttribute),
            makeFile(path + QLatin1String("/mine.wzt"), "new\n"),
        };
    };
    // Both flags start with the opposite of what is expected, so the test also fails if the prompt
    // has no row for outside.wzt.
    bool outsideEnabled = true;
    bool outsideChecked = false;
    ModalSteps steps;
    steps.typeName(QLatin1String("x")).click(QWizard::FinishButton);
    steps.on("QDialog", [&](QWidget *dialog) {
        auto model = qobject_cast<QStandardItemModel *>(dialog->findChild<QTreeView *>()->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            QStandardItem *item = model->item(row);
            if (item->text() == QLatin1String("outside.wzt")) {
                outsideEnabled = item->isEnabled();
                outsideChecked = item->checkState() == Qt::Checked;
            }
        }
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    run(steps);
    QVERIFY(!outsideEnabled);
    QVERIFY(outsideChecked);
    QCOMPARE(readFile(path("outside.wzt")), QByteArray("made elsewhere\n"));
    QCOMPARE(readFile(path("mine.wzt")), QByteArray("new\n"));
}

void tst_BaseFileWizard::thingsInTheWayAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("marker");
    QTest::newRow("folder") << "folder"
                            << " [folder]";
    // The link points to a path that does not exist. QFileInfo::exists() follows links and would
    // report nothing there, yet the entry still occupies the name.
    QTest::newRow("link to nowhere") << "dangling"
                                     << " [symbolic link]";
    QTest::newRow("link to a file") << "link"
                                    << " [symbolic link]";
}

void tst_BaseFileWizard::thingsInTheWayAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, marker);

    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("target.txt");
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path("sub/blocked.wzt")));
    } else {
        QVERIFY(QDir().mkpath(path("sub")));
        // Only this kind gets a target file. For "dangling" the target path stays empty, so the
        // later check can tell whether anything was written through the link.
        if (kind == QLatin1String("link"))
            QVERIFY(writeFile(target, "target\n"));
        QVERIFY(QFile::link(target, path("sub/blocked.wzt")));
    }
    // An ordinary file that could be overwritten by itself. It shows that one blocked entry is
    // enough to refuse the whole run, so it must still hold "old" afterwards.
    QVERIFY(writeFile(path("sub/fine.wzt"), "old\n"));
    m_wizard->generator = [](const QString &path, const QString &, QString *) {
        return QList<GeneratedFile> {
            makeFile(path + QLatin1String("/sub/fine.wzt"), "new\n"),
            makeFile(path + QLatin1String("/sub/blocked.wzt"), "new\n"),
            makeFile(path + QLatin1String("/other.wzt"), "new\n"),
        };
    };
    ModalSteps steps;
    steps.typeName(QLatin1String("x")).click(QWizard::FinishButton);
    run(steps);

    QCOMPARE(steps.boxTitles, QStringList { "Existing files" });
    // The message names sub, the folder shared by the two existing entries, and lists both
    // relative to it; for a folder in the way that is "fine.wzt, blocked.wzt [folder]". Only the
    // blocked entry has a marker, and other.wzt is not mentioned because it does not exist yet.
    QCOMPARE(steps.boxTexts,
        QStringList { QString("The project directory %1 contains files which cannot be "
                              "overwritten:\n%2.")
                          .arg(QDir::toNativeSeparators(path("sub")),
                              QLatin1String("fine.wzt, blocked.wzt") + marker) });
    QCOMPARE(readFile(path("sub/fine.wzt")), QByteArray("old\n"));
    QVERIFY(!QFileInfo::exists(path("other.wzt")));
    if (kind == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(target));
    if (kind == QLatin1String("link"))
        QCOMPARE(readFile(target), QByteArray("target\n"));
}

void tst_BaseFileWizard::readOnlyFileIsRefused()
{
    // Root can write to read-only files, so the refusal tested here only shows when running as an
    // ordinary user.
    VX_RUN_WITHOUT_ROOT();
    QVERIFY(writeFile(path("locked.wzt"), "old\n"));
    QVERIFY(QFile::setPermissions(path("locked.wzt"), QFile::ReadOwner | QFile::ReadUser));
    m_wizard->generator = [](const QString &path, const QString &, QString *) {
        return QList<GeneratedFile> { makeFile(path + QLatin1String("/locked.wzt"), "new\n"),
            makeFile(path + QLatin1String("/free.wzt"), "new\n") };
    };
    ModalSteps steps;
    steps.typeName(QLatin1String("x")).click(QWizard::FinishButton);
    run(steps);
    QCOMPARE(steps.boxTitles, QStringList { "Existing files" });
    QCOMPARE(steps.boxTexts,
        QStringList { QString("The project directory %1 contains files which cannot be "
                              "overwritten:\n%2.")
                          .arg(QDir::toNativeSeparators(m_work.path()),
                              QLatin1String("locked.wzt [read only]")) });
    QCOMPARE(readFile(path("locked.wzt")), QByteArray("old\n"));
    // The file that was free to be written is not created either, as a refusal applies to the
    // whole set.
    QVERIFY(!QFileInfo::exists(path("free.wzt")));
    // Write permission is given back before cleanup() removes the folder, since Windows does not
    // delete read-only files.
    QFile::setPermissions(path("locked.wzt"), QFile::ReadOwner | QFile::WriteOwner);
}

void tst_BaseFileWizard::generationFailure()
{
    m_wizard->generator = [](const QString &, const QString &, QString *errorMessage) {
        *errorMessage = QLatin1String("No luck today.");
        // An empty list together with a message stands for failure. The message must reach the
        // user unchanged, under the common title for failures.
        return QList<GeneratedFile>();
    };
    ModalSteps steps;
    steps.typeName(QLatin1String("x")).click(QWizard::FinishButton);
    run(steps);
    QCOMPARE(steps.boxTitles, QStringList { "File Generation Failure" });
    QCOMPARE(steps.boxTexts, QStringList { "No luck today." });
    QVERIFY(QDir(m_work.path()).isEmpty());
}

void tst_BaseFileWizard::nothingOutsideTheFolder_data()
{
    QTest::addColumn<QString>("name"); // typed into the dialog
    QTest::addColumn<QString>("generated"); // relative to the folder; empty: the name
    QTest::addColumn<QString>("expectedText");

    // The first two rows are turned down because of the typed name, the last two because of the
    // resulting path while the name "x" is fine. The expected text tells the two refusals apart.
    QTest::newRow("dot-dot in the name") << "../escape"
                                         << ""
                                         << "is not valid";
    // The folder outside is created only when the test runs, so the row holds a placeholder that
    // the test replaces with the real path.
    QTest::newRow("absolute name") << "%OUT%/escape"
                                   << ""
                                   << "is not valid";
    QTest::newRow("generated above the folder") << "x"
                                                << "../escape.wzt"
                                                << "lies outside";
    // Read as text, this path lies inside the work folder; only following the link shows that it
    // leads out.
    QTest::newRow("through a linked folder") << "x"
                                             << "linked/escape.wzt"
                                             << "lies outside";
}

void tst_BaseFileWizard::nothingOutsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, generated);
    QFETCH(QString, expectedText);

    QTemporaryDir outside;
    // The link is made for every row, though only the last one goes through it.
    QVERIFY(QFile::link(outside.path(), path("linked")));
    name.replace(QLatin1String("%OUT%"), outside.path());
    m_wizard->generator = [generated](const QString &path, const QString &name, QString *) {
        const QString file = generated.isEmpty()
            ? BaseFileWizard::buildFileName(path, name, QLatin1String("wzt"))
            : path + QLatin1Char('/') + generated;
        return QList<GeneratedFile> { makeFile(file, "escaped\n") };
    };
    ModalSteps steps;
    steps.typeName(name).click(QWizard::FinishButton);
    run(steps);
    QCOMPARE(steps.boxTitles, QStringList { "File Generation Failure" });
    QVERIFY2(steps.boxTexts.value(0).contains(expectedText), qPrintable(steps.boxTexts.value(0)));
    QVERIFY(QDir(outside.path()).isEmpty());
    // "../escape" with the suffix wzt would land next to the work folder, so that place is checked
    // along with the linked one.
    QVERIFY(!QFileInfo::exists(QFileInfo(m_work.path()).absolutePath() + "/escape.wzt"));
}

void tst_BaseFileWizard::writeFailureStopsAtFirst()
{
    auto extension = new TestExtension(QLatin1String("A"), 1);
    m_extensions = { extension };
    Modulix::PluginManager::addObject(extension);
    // A regular file takes the name that the second generated file needs as a folder, so plain/sub
    // cannot be created, whatever the user's rights.
    QVERIFY(writeFile(path("plain"), "a file, not a folder\n"));
    m_wizard->generator = [](const QString &path, const QString &, QString *) {
        return QList<GeneratedFile> {
            makeFile(
                path + QLatin1String("/first.wzt"), "1\n", GeneratedFile::OpenInEditorAttribute),
            makeFile(path + QLatin1String("/plain/sub/second.wzt"), "2\n"),
            makeFile(path + QLatin1String("/third.wzt"), "3\n"),
        };
    };
    ModalSteps steps;
    steps.typeName(QLatin1String("x")).click(QWizard::NextButton).click(QWizard::FinishButton);
    run(steps);
    QCOMPARE(steps.boxTitles, QStringList { "File Generation Failure" });
    QCOMPARE(steps.boxTexts,
        QStringList { QString("Unable to create the directory %1.")
                          .arg(QDir::toNativeSeparators(path("plain/sub"))) });
    // The first file was written before the failure and stays: nothing is rolled back. The third
    // is never reached, no extension processes anything, and no editor opens, not even for the
    // first file, which asked for one.
    QCOMPARE(readFile(path("first.wzt")), QByteArray("1\n"));
    QVERIFY(!QFileInfo::exists(path("third.wzt")));
    QVERIFY(!extension->log.join(' ').contains("process"));
    QVERIFY(openedFiles().isEmpty());
}

void tst_BaseFileWizard::processingFailureOpensNothing()
{
    auto failing = new TestExtension(QLatin1String("A"), 1);
    failing->failureText = QLatin1String("Refused by the extension.");
    auto later = new TestExtension(QLatin1String("B"), 1);
    m_extensions = { failing, later };
    Modulix::PluginManager::addObject(failing);
    Modulix::PluginManager::addObject(later);
    ModalSteps steps;
    // Each of the two extensions adds a page, so it takes two Next clicks to get from the location
    // page to the last one.
    steps.typeName(QLatin1String("x")).click(QWizard::NextButton).click(QWizard::NextButton);
    steps.click(QWizard::FinishButton);
    run(steps);
    QCOMPARE(steps.boxTitles, QStringList { "File Generation Failure" });
    QCOMPARE(steps.boxTexts, QStringList { "Refused by the extension." });
    QCOMPARE(failing->log.last(), QString("process:x.wzt"));
    // The second extension adjusted the file but was not asked to process it: adjusting is
    // finished for all before processing starts, and processing ends at the first failure. The
    // file itself stays on disk.
    QCOMPARE(later->log, (QStringList { "pages", "shown:1", "adjust:x.wzt" }));
    QCOMPARE(readFile(path("x.wzt")), QByteArray("generated\n"));
    QVERIFY(openedFiles().isEmpty());
}

void tst_BaseFileWizard::editorFailureIsReported()
{
    m_wizard->generator = [](const QString &path, const QString &, QString *) {
        return QList<GeneratedFile> {
            makeFile(
                path + QLatin1String("/broken.wzt"), "b\n", GeneratedFile::OpenInEditorAttribute),
            makeFile(
                path + QLatin1String("/after.wzt"), "a\n", GeneratedFile::OpenInEditorAttribute),
        };
    };
    ModalSteps steps;
    steps.typeName(QLatin1String("x")).click(QWizard::FinishButton);
    run(steps);
    QVERIFY(!steps.boxTitles.isEmpty());
    // Only the last box is compared, which leaves room for another message before it.
    QCOMPARE(steps.boxTitles.last(), QString("File Generation Failure"));
    QCOMPARE(steps.boxTexts.last(),
        QString("Failed to open an editor for '%1'.")
            .arg(QDir::toNativeSeparators(path("broken.wzt"))));
    // Opening stops at the first failure, so after.wzt has no editor although it is marked for
    // one. It is on disk all the same, because writing was complete before any editor was tried.
    QVERIFY(openedFiles().isEmpty());
    QCOMPARE(readFile(path("after.wzt")), QByteArray("a\n"));
}

void tst_BaseFileWizard::uppercaseFirstLetter()
{
    BaseFileWizardParameters parameters = m_parameters;
    parameters.setFlags(IWizard::UppercaseFirstLetter);
    // The flag has to be in the parameters when the wizard is constructed, so this test uses a
    // wizard of its own and calls runWizard() directly; run() would start m_wizard.
    TestFileWizard wizard(parameters);
    wizard.generator = m_wizard->generator;
    bool forced = false;
    QString typed;
    ModalSteps steps;
    steps.onWizard([&](QWizard *w) {
        forced = static_cast<Utils::FileWizardDialog *>(w)->forceFirstCapitalLetterForFileName();
        auto edit = w->findChild<QLineEdit *>(QLatin1String("nameLineEdit"));
        edit->setFocus();
        // Key presses go through the field as a user's typing would, and "hello" must turn into
        // "Hello" there. The name that reaches the generator is then checked as well.
        QTest::keyClicks(edit, QLatin1String("hello"));
        typed = edit->text();
        w->button(QWizard::FinishButton)->click();
    });
    wizard.runWizard(m_work.path(), nullptr, QString(), QVariantMap());
    QVERIFY(steps.done());
    QVERIFY(forced);
    QCOMPARE(typed, QString("Hello"));
    QCOMPARE(wizard.lastName, QString("Hello"));
}

void tst_BaseFileWizard::emptyPathRunsNothing()
{
    // The warning about the failed condition is expected, and Qt Test fails the test if it does
    // not arrive.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression("^\"!path.isEmpty\\(\\)\" in file .*basefilewizard"));
    // No steps are queued, but the object still closes any window that might open, so a wrongly
    // started wizard would not block the test.
    ModalSteps steps;
    m_wizard->runWizard(QString(), nullptr, QString(), QVariantMap());
    QCOMPARE(m_wizard->generations, 0);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_BaseFileWizard::buildFileName_data()
{
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");

    // The path is kept as given and only the joining separator follows the host, which is why
    // forward slashes and a backslash meet in the expected result.
    QTest::newRow("win, plain") << true << "C:/work"
                                << "main"
                                << "cpp"
                                << "C:/work\\main.cpp";
    QTest::newRow("win, dotted extension") << true << "C:/work"
                                           << "main"
                                           << ".cpp"
                                           << "C:/work\\main.cpp";
    // A base name that already contains a dot counts as having a suffix, so "main.c" stays as it
    // is and "cpp" is not added.
    QTest::newRow("win, own suffix") << true << "C:/work"
                                     << "main.c"
                                     << "cpp"
                                     << "C:/work\\main.c";
    QTest::newRow("win, no path") << true << ""
                                  << "main"
                                  << "cpp"
                                  << "main.cpp";
    QTest::newRow("win, no extension") << true << "C:/work"
                                       << "main"
                                       << ""
                                       << "C:/work\\main";
    // A path that already ends in a separator does not get a second one.
    QTest::newRow("win, ends in separator") << true << "C:\\work\\"
                                            << "main"
                                            << "cpp"
                                            << "C:\\work\\main.cpp";
    QTest::newRow("linux, plain") << false << "/src"
                                  << "main"
                                  << "cpp"
                                  << "/src/main.cpp";
    QTest::newRow("linux, ends in separator") << false << "/src/"
                                              << "main"
                                              << ".cpp"
                                              << "/src/main.cpp";
    QTest::newRow("linux, dot inside") << false << "/src"
                                       << "a.b"
                                       << "cpp"
                                       << "/src/a.b";
}

void tst_BaseFileWizard::buildFileName()
{
    QFETCH(bool, windows);
    QFETCH(QString, path);
    QFETCH(QString, baseName);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    // The override applies to the whole process, so every row can run on any host.
    Utils::HostOsInfo::setOverrideHostOs(
        windows ? Utils::HostOsInfo::HostOsWindows : Utils::HostOsInfo::HostOsLinux);
    const QString result = BaseFileWizard::buildFileName(path, baseName, extension);
    // Reset before the comparison, because a failing QCOMPARE returns at once and would leave the
    // override in place for the tests that follow.
    Utils::HostOsInfo::resetHostOs();
    QCOMPARE(result, expected);
}

void tst_BaseFileWizard::preferredSuffix()
{
    QCOMPARE(BaseFileWizard::preferredSuffix(QLatin1String("text/x-vx-wizard")), QString("wzt"));
    // The whole message has to match, including the function signature at its start, so changing
    // either one means changing this text. The result in this case is an empty string.
    QTest::ignoreMessage(QtWarningMsg,
        "static QString Core::BaseFileWizard::preferredSuffix(const QString&): WARNING: Unable "
        "to find a preferred suffix for application/x-vx-noglob.");
    QCOMPARE(BaseFileWizard::preferredSuffix(QLatin1String("application/x-vx-noglob")), QString());
}

void tst_BaseFileWizard::eventLoopServesOneDialog()
{
    QWizard wizard;
    wizard.addPage(new QWizardPage);
    wizard.addPage(new QWizardPage);
    // The call is queued before runWizardPage() blocks and is then served by the event loop inside
    // it. The tests of the other answers work the same way.
    QTimer::singleShot(0, &wizard, [&wizard] { wizard.next(); });
    QCOMPARE(WizardEventLoop::runWizardPage(wizard), WizardEventLoop::WizardPageSwitched);
    QVERIFY(wizard.isModal() || wizard.testAttribute(Qt::WA_ShowModal));
    // After a page switch the loop stays behind as a child of the wizard, ready for the next call;
    // it is gone once the dialog has been accepted or rejected.
    WizardEventLoop *loop = wizard.findChild<WizardEventLoop *>();
    QVERIFY(loop);
    // Several answers before the loop returns: the last one decides.
    QTimer::singleShot(0, &wizard, [&wizard] {
        // back() switches the page and would by itself be answered with WizardPageSwitched.
        // accept() follows in the same event, before the loop can return, so the result must be
        // WizardAccepted.
        wizard.back();
        wizard.accept();
    });
    QCOMPARE(WizardEventLoop::runWizardPage(wizard), WizardEventLoop::WizardAccepted);
    QVERIFY(!wizard.findChild<WizardEventLoop *>());

    // A later run starts a new loop; rejecting ends it too.
    QTimer::singleShot(0, &wizard, [&wizard] { wizard.reject(); });
    QCOMPARE(WizardEventLoop::runWizardPage(wizard), WizardEventLoop::WizardRejected);
    QVERIFY(!wizard.findChild<WizardEventLoop *>());
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots of the
// class as tests.
QTEST_MAIN(tst_BaseFileWizard)

#include "tst_basefilewizard.moc"
