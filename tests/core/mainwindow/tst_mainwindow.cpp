// The whole core in one process: start-up through the core plugin, the window settings, the
// periodic settings request and the close sequence. The main window creates process-wide
// singletons, so this suite has its own executable.

#include <core/coreplugin.h>
#include <core/dialogs/ioptionspage.h>
#include <core/documentmanager.h>
#include <core/icore.h>
#include <core/icorelistener.h>
#include <core/idocument.h>
#include <core/inavigationwidgetfactory.h>
#include <core/imode.h>
#include <core/mainwindow.h>
#include <core/manhattanstyle.h>
#include <core/modemanager.h>
#include <core/outputpane.h>
#include <core/rightpane.h>
#include <core/versiondialog.h>
#include <modulix/pluginmanager.h>
#include <utils/stylehelper.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace Core;
using namespace Core::Internal;

namespace {

// A document without a file behind it. It starts out modified, and save() either fails with a
// message or clears the flag, so a test can tell from isModified() whether a save went through.
class TestDocument : public IDocument
{
public:
    bool save(QString *errorString, const QString &, bool) override
    {
        if (m_failSave) {
            *errorString = QLatin1String("disk full");
            return false;
        }
        m_modified = false;
        return true;
    }
    QString fileName() const override { return QLatin1String("unsaved.txt"); }
    QString defaultPath() const override { return QString(); }
    QString proposedFileName() const override { return QString(); }
    QString mimeType() const override { return QLatin1String("text/plain"); }
    bool isModified() const override { return m_modified; }
    bool canSaveAs() const override { return true; }
    bool reload(QString *, ReloadAction, ChangeType) override { return true; }
    void rename(const QString &) override { }

    bool m_modified = true;
    bool m_failSave = false;
};

// Gives a fixed answer when the core asks whether it may close, and counts the questions, so a
// test can see both the effect of the answer and how far the asking went.
class TestListener : public ICoreListener
{
public:
    explicit TestListener(bool allow)
        : m_allow(allow)
    {
    }
    bool coreAboutToClose() override
    {
        ++m_asked;
        return m_allow;
    }
    bool m_allow;
    int m_asked = 0;
};

// Answers the next modal dialog by pressing the button with the given role.
// Answers the next modal message box or dialog with its first button of the role.
void answerNextMessageBox(QMessageBox::ButtonRole role, QString *seenTitle = nullptr)
{
    // Has to be called before the code that opens the dialog, since that call blocks. The timer
    // then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [role, seenTitle] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Nothing modal is open yet, so the function arms itself again and keeps polling until a
        // dialog appears.
        if (!dialog) {
            answerNextMessageBox(role, seenTitle);
            return;
        }
        // The title is taken before the click, because the click may close the dialog.
        if (seenTitle)
            *seenTitle = dialog->windowTitle();
        if (auto box = qobject_cast<QMessageBox *>(dialog)) {
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == role) {
                    b->click();
                    return;
                }
            }
        }
        // Other dialogs keep their buttons in button boxes. The cast works because both role
        // enumerations use the same numbers for the same roles.
        for (QDialogButtonBox *buttons : dialog->findChildren<QDialogButtonBox *>()) {
            for (QAbstractButton *b : buttons->buttons()) {
                if (buttons->buttonRole(b) == QDialogButtonBox::ButtonRole(role)) {
                    b->click();
                    return;
                }
            }
        }
        // Without a button of that role the dialog is rejected, so that the blocked caller returns
        // and the test fails on its checks and does not hang.
        dialog->reject();
    });
}

// Finds the timer behind the periodic settings request by its interval of 10000 ms, as the window
// offers no accessor for it here. Gives null when no direct child timer has that interval, so
// callers check the result or rely on an earlier check.
QTimer *settingsTimer(QMainWindow *mw)
{
    for (QTimer *t : mw->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (t->interval() == 10000)
            return t;
    }
    return nullptr;
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // The slots run in the order they are declared and share one running core, so the order
    // matters. The timer must be seen active before a refused close stops it, and later tests read
    // colours that earlier ones left in the settings file.
    void firstStart();
    void corePagesArePooled();
    void startupSignalsAndTimer();
    void periodicSaveSettingsRequest();
    void showWarningWithOptions_data();
    void showWarningWithOptions();
    void fullScreenAndPrinter();
    void aboutDialogIsShared();
    void escapeHidesPanesThenReturnsToEditMode();
    void saveAllSavesSilently();
    void closeCancelledAtSavePrompt();
    void closeVetoedByListener();
    void closeAccepted();
    void restartRestoresSettings();
    void startupReadsNavigationFirst();
    void overrideColorIsNotStored();
    void closeWithoutQuestions();

private:
    // pooled: objects put into the pool before the core starts, as other plugins do.
    void startCore(const QStringList &arguments = QStringList(),
        const QList<QObject *> &pooled = QList<QObject *>());
    void stopCore();
    QSettings *openSettings() const;

    QTemporaryDir m_dir;
    Modulix::PluginManager *m_pluginManager = nullptr;
    CorePlugin *m_plugin = nullptr;
    // A guarded pointer, because the main window deletes the settings object. It turns null at
    // that moment, which stopCore() checks.
    QPointer<QSettings> m_settings;
    QList<int> m_openSequence; // 1 = about to open, 2 = opened; the sign says "visible then"
};

// Each call makes a new object on the same file, owned by the caller. Tests use it to write
// settings while no core is running.
QSettings *tst_MainWindow::openSettings() const
{
    return new QSettings(
        m_dir.filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat);
}

// Brings the core up in plugin order: the pool and both settings objects come first, then the
// plugin, then its three start-up steps. The checks in here leave just this function when they
// fail, not the calling test.
void tst_MainWindow::startCore(const QStringList &arguments, const QList<QObject *> &pooled)
{
    m_pluginManager = new Modulix::PluginManager;
    for (QObject *object : pooled)
        Modulix::PluginManager::addObject(object);
    m_settings = openSettings();
    Modulix::PluginManager::setSettings(m_settings);
    Modulix::PluginManager::setGlobalSettings(
        new QSettings(m_dir.filePath(QLatin1String("system/Veltranix.ini")), QSettings::IniFormat));

    m_plugin = new CorePlugin;
    m_openSequence.clear();
    // Connected after the plugin is constructed, when ICore exists, and before it is initialised,
    // so that neither signal is missed. A hidden window is noted as a negative number.
    connect(ICore::instance(), &ICore::coreAboutToOpen, this,
        [this] { m_openSequence.append(ICore::mainWindow()->isVisible() ? 1 : -1); });
    connect(ICore::instance(), &ICore::coreOpened, this,
        [this] { m_openSequence.append(ICore::mainWindow()->isVisible() ? 2 : -2); });
    QString error;
    QVERIFY2(m_plugin->initializePlugin(arguments, &error), qPrintable(error));
    m_plugin->allPluginsInitialized();
    QVERIFY(m_plugin->initializeLater());
}

// Returns at once when no core is running. Otherwise shutdown is announced before the plugin is
// deleted, and the plugin manager goes last because its settings are still checked after the
// plugin is gone.
void tst_MainWindow::stopCore()
{
    if (!m_plugin)
        return;
    m_plugin->prepareShutdown();
    delete m_plugin;
    m_plugin = nullptr;
    QVERIFY(!ICore::instance());
    // The window deleted the user settings; the plugin manager must not see them any more.
    QVERIFY(m_settings.isNull());
    QVERIFY(!Modulix::PluginManager::settings());
    delete m_pluginManager;
    m_pluginManager = nullptr;
}

void tst_MainWindow::initTestCase()
{
    // A signal spy can record arguments of this pointer type only once the type is registered; the
    // mode test spies on mode changes.
    qRegisterMetaType<IMode *>();
    QVERIFY(m_dir.isValid());
    startCore();
}

void tst_MainWindow::cleanupTestCase()
{
    stopCore();
}

// The temporary directory holds no settings yet, so the size and the base colour seen here are the
// built-in defaults.
void tst_MainWindow::firstStart()
{
    QMainWindow *mw = ICore::mainWindow();
    QVERIFY(mw);
    QCOMPARE(mw->windowTitle(), QLatin1String("Veltranix"));
    QCOMPARE(mw->size(), QSize(1008, 700));
    QCOMPARE(QCoreApplication::applicationName(), QLatin1String("Veltranix"));
    QCOMPARE(QCoreApplication::applicationVersion(), QLatin1String("2.5.81"));
    QCOMPARE(QCoreApplication::organizationName(), QLatin1String("Corlith"));
    QVERIFY(qobject_cast<ManhattanStyle *>(QApplication::style()));
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(0x666666));
}

void tst_MainWindow::corePagesArePooled()
{
    QStringList ids;
    for (IOptionsPage *page : Modulix::PluginManager::getObjects<IOptionsPage>())
        ids.append(page->id());
    // The whole list is compared, so an extra page, a missing one or another order in the pool
    // fails here.
    QCOMPARE(ids,
        QStringList() << QLatin1String("A.General") << QLatin1String("B.Keyboard")
                      << QLatin1String("C.ExternalTools") << QLatin1String("D.MimeTypes"));
}

void tst_MainWindow::startupSignalsAndTimer()
{
    // coreAboutToOpen while the window is still hidden, coreOpened once it is shown.
    QCOMPARE(m_openSequence, QList<int>() << -1 << 2);
    QTimer *timer = settingsTimer(ICore::mainWindow());
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
}

// The timer has been running since start-up, so the wait is at most one interval. If 2 seconds
// went by in the tests before, the request comes after about 8, which lies between the two limits
// of 5 and 15 seconds.
void tst_MainWindow::periodicSaveSettingsRequest()
{
    QSignalSpy spy(ICore::instance(), &ICore::saveSettingsRequested);
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(spy.wait(15000));
    QVERIFY2(elapsed.elapsed() > 5000, "the settings request came too early");
    QCOMPARE(spy.count(), 1);
}

void tst_MainWindow::showWarningWithOptions_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("settingsButton");

    QTest::newRow("no ids") << QString() << QString() << false;
    // A page id without a category is already enough for the button to be offered.
    QTest::newRow("page only") << QString() << QString::fromLatin1("B.Keyboard") << true;
    QTest::newRow("category and page")
        << QString::fromLatin1("A.Core") << QString::fromLatin1("B.Keyboard") << true;
}

void tst_MainWindow::showWarningWithOptions()
{
    QFETCH(QString, category);
    QFETCH(QString, page);
    QFETCH(bool, settingsButton);

    QStringList buttons;
    QString details;
    bool optionsDialogShown = false;
    // Press "Settings..." when offered, then cancel the options dialog it opens.
    std::function<void()> answer = [&] {
        // The function polls what is modal and arms itself again until it is done. It works on the
        // locals of this test by reference, which is fine as long as the blocking call below keeps
        // them alive.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto box = qobject_cast<QMessageBox *>(modal)) {
            details = box->detailedText();
            QAbstractButton *settings = nullptr;
            for (QAbstractButton *b : box->buttons()) {
                buttons.append(b->text());
                if (b->text() == QLatin1String("Settings..."))
                    settings = b;
            }
            // No settings button means this row ends with the message box, so it is accepted and
            // the polling stops.
            if (!settings) {
                box->accept();
                return;
            }
            // The click only ends the message box. Execution goes on to the timer below, and the
            // next round meets the options dialog.
            settings->click();
        } else if (auto dialog = qobject_cast<QDialog *>(modal)) {
            optionsDialogShown = true;
            dialog->reject();
            return;
        }
        QTimer::singleShot(10, answer);
    };
    QTimer::singleShot(0, answer);

    QSignalSpy optionsSpy(ICore::instance(), &ICore::optionsDialogRequested);
    const bool applied = ICore::showWarningWithOptions(
        QLatin1String("Title"), QLatin1String("Text"), QLatin1String("More"), category, page);
    // Either way nothing was applied: the box was simply accepted, or the options dialog was
    // cancelled.
    QVERIFY(!applied);
    QCOMPARE(details, QLatin1String("More"));
    QCOMPARE(buttons.contains(QLatin1String("Settings...")), settingsButton);
    QCOMPARE(optionsDialogShown, settingsButton);
    QCOMPARE(optionsSpy.count(), settingsButton ? 1 : 0);
}

void tst_MainWindow::fullScreenAndPrinter()
{
    auto mw = static_cast<MainWindow *>(ICore::mainWindow());
    // Two calls must give the same printer object, so one print set-up serves the whole session.
    QCOMPARE(ICore::printer(), ICore::printer());

    struct StateChanges : QObject
    {
        int count = 0;
        // Adds one for each window state change and returns false, so the window still gets the
        // event.
        bool eventFilter(QObject *, QEvent *e) override
        {
            count += e->type() == QEvent::WindowStateChange;
            return false;
        }
    } changes;
    mw->installEventFilter(&changes);
    mw->setFullScreen(true);
    // Asking for the state the window already has must not cause a second change, hence the count
    // of 1 after two calls.
    mw->setFullScreen(true);
    QCOMPARE(changes.count, 1);
    QVERIFY(mw->windowState() & Qt::WindowFullScreen);
    mw->setFullScreen(false);
    QCOMPARE(changes.count, 2);
    QVERIFY(!(mw->windowState() & Qt::WindowFullScreen));
    mw->removeEventFilter(&changes);
}

void tst_MainWindow::aboutDialogIsShared()
{
    auto mw = static_cast<MainWindow *>(ICore::mainWindow());
    mw->aboutVeltranix();
    // The second request has to find the dialog that is still open and not create another.
    mw->aboutVeltranix();
    QList<VersionDialog *> dialogs = mw->findChildren<VersionDialog *>();
    QCOMPARE(dialogs.size(), 1);
    QPointer<VersionDialog> first = dialogs.first();
    QVERIFY(first->isVisible());

    first->reject();
    // The dialog is deleted through the event loop after it is rejected, so the check is repeated
    // until the guarded pointer turns null.
    QTRY_VERIFY(first.isNull());
    mw->aboutVeltranix();
    dialogs = mw->findChildren<VersionDialog *>();
    QCOMPARE(dialogs.size(), 1);
    dialogs.first()->reject();
    QTRY_VERIFY(mw->findChildren<VersionDialog *>().isEmpty());
}

void tst_MainWindow::escapeHidesPanesThenReturnsToEditMode()
{
    auto mw = static_cast<MainWindow *>(ICore::mainWindow());
    // The current mode must have both pane holders; without them there would be nothing for the
    // first Escape to hide.
    QVERIFY(RightPanePlaceHolder::current());
    QVERIFY(OutputPanePlaceHolder::getCurrent());
    QSignalSpy modeSpy(ModeManager::instance(), &ModeManager::currentModeChanged);

    // Without an editor, a visible pane is hidden first and the mode stays.
    RightPaneWidget::instance()->setShown(true);
    QVERIFY(RightPanePlaceHolder::current()->isVisible());
    mw->setFocusToEditor();
    QVERIFY(!RightPanePlaceHolder::current()->isVisible());
    QVERIFY(!RightPaneWidget::instance()->isShown());
    // The first Escape was used up by the pane, so no mode change may have been recorded yet.
    QCOMPARE(modeSpy.count(), 0);

    // With nothing left to hide, Escape goes to the edit mode.
    mw->setFocusToEditor();
    QCOMPARE(modeSpy.count(), 1);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
}

void tst_MainWindow::saveAllSavesSilently()
{
    auto mw = static_cast<MainWindow *>(ICore::mainWindow());
    TestDocument document;
    DocumentManager::addDocument(&document);
    QSignalSpy saveSpy(ICore::instance(), &ICore::saveSettingsRequested);
    mw->saveAll(); // a prompt would block here: the test answers none
    QVERIFY(!document.isModified());
    QCOMPARE(saveSpy.count(), 1);
    // The document lives on the stack, so it has to leave the manager before the test returns.
    DocumentManager::removeDocument(&document);
}

void tst_MainWindow::closeCancelledAtSavePrompt()
{
    QMainWindow *mw = ICore::mainWindow();
    TestDocument document;
    DocumentManager::addDocument(&document);
    QSignalSpy saveSpy(ICore::instance(), &ICore::saveSettingsRequested);
    QSignalSpy closeSpy(ICore::instance(), &ICore::coreAboutToClose);

    QString title;
    // Armed before close(), which blocks in the prompt until the cancel button is pressed.
    answerNextMessageBox(QMessageBox::RejectRole, &title);
    QVERIFY(!mw->close());
    QCOMPARE(title, QLatin1String("Save Changes"));
    QVERIFY(mw->isVisible());
    // The settings request goes out even though the close is refused, while coreAboutToClose waits
    // for a close that goes through.
    QCOMPARE(saveSpy.count(), 1);
    QCOMPARE(closeSpy.count(), 0);
    // The refused close stopped the periodic request for good.
    QVERIFY(!settingsTimer(mw)->isActive());

    // A document that fails to save keeps the window open as well, and asks again.
    document.m_failSave = true;
    answerNextMessageBox(QMessageBox::AcceptRole);
    // The second answer is armed by a timer of its own, queued behind the first. The first answer
    // presses the button in the save prompt, and the second polls for the dialog that follows the
    // failed save.
    QTimer::singleShot(0, [] { answerNextMessageBox(QMessageBox::AcceptRole); });
    QVERIFY(!mw->close());
    QVERIFY(mw->isVisible());
    // The spies were not reset, so 2 means one request for each of the two attempts to close.
    QCOMPARE(saveSpy.count(), 2);
    QCOMPARE(closeSpy.count(), 0);
    QVERIFY(document.isModified());

    DocumentManager::removeDocument(&document);
}

void tst_MainWindow::closeVetoedByListener()
{
    QMainWindow *mw = ICore::mainWindow();
    TestListener veto(false);
    TestListener later(true);
    Modulix::PluginManager::addObject(&veto);
    Modulix::PluginManager::addObject(&later);
    QSignalSpy closeSpy(ICore::instance(), &ICore::coreAboutToClose);

    QVERIFY(!mw->close());
    QVERIFY(mw->isVisible());
    QCOMPARE(veto.m_asked, 1);
    // Listeners are asked in pool order and the asking ends at the first refusal, so the second
    // listener never hears of this attempt.
    QCOMPARE(later.m_asked, 0);
    QCOMPARE(closeSpy.count(), 0);
    QSettings probe(m_settings->fileName(), QSettings::IniFormat);
    // The geometry is written by an accepted close. Its absence shows that none of the earlier
    // attempts got that far.
    QVERIFY(!probe.contains(QLatin1String("MainWindow/WindowGeometry")));

    // Both listeners live on the stack and have to leave the pool before they are destroyed.
    Modulix::PluginManager::removeObject(&later);
    Modulix::PluginManager::removeObject(&veto);
}

void tst_MainWindow::closeAccepted()
{
    QMainWindow *mw = ICore::mainWindow();
    TestListener allow(true);
    Modulix::PluginManager::addObject(&allow);
    QSignalSpy closeSpy(ICore::instance(), &ICore::coreAboutToClose);

    QVERIFY(mw->close());
    QCOMPARE(allow.m_asked, 1);
    QCOMPARE(closeSpy.count(), 1);
    // Flushes what the close wrote, so that the separate settings object below reads it from the
    // file.
    m_settings->sync();
    QSettings probe(m_settings->fileName(), QSettings::IniFormat);
    QCOMPARE(probe.value(QLatin1String("MainWindow/Color")).value<QColor>(), QColor(0x666666));
    QVERIFY(!probe.value(QLatin1String("MainWindow/WindowGeometry")).toByteArray().isEmpty());
    QVERIFY(!probe.value(QLatin1String("MainWindow/WindowState")).toByteArray().isEmpty());

    Modulix::PluginManager::removeObject(&allow);
}

void tst_MainWindow::restartRestoresSettings()
{
    // A second start in the same process also shows that tear-down leaves nothing behind.
    stopCore();
    {
        QScopedPointer<QSettings> s(openSettings());
        s->setValue(QLatin1String("MainWindow/Color"), QColor(0x336699));
        // An unrelated window supplies geometry bytes in the format the main window restores from,
        // here for 640 by 480.
        QMainWindow probe;
        probe.resize(640, 480);
        s->setValue(QLatin1String("MainWindow/WindowGeometry"), probe.saveGeometry());
    }
    startCore();
    QCOMPARE(ICore::mainWindow()->size(), QSize(640, 480));
    // The colour stays in the file, and the test of the override colour counts on finding it
    // there.
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(0x336699));
}

namespace {

// A side bar pane that notes what the other panes and the editor area had read of their settings
// when the side bar created it from its own.
class SettingsOrderProbe : public INavigationWidgetFactory
{
public:
    QString navigationTitle() const override { return QStringLiteral("Projects"); }
    int sortPriority() const override { return 0; }
    // Has to equal the name the test stores under "Navigation/Views", or the side bar would not
    // create this pane from its settings.
    Id factoryId() const override { return Id("Projects"); }
    QKeySequence activationSequence() const override { return QKeySequence(); }
    NavigationPaneContent createPaneContent() override
    {
        // Just the first creation is noted; a later one would see panes that have read their
        // settings already.
        if (!probed) {
            probed = true;
            rightPaneShown = RightPaneWidget::instance()->isShown();
            // The editor area takes these over from the user settings when it reads its own.
            editorStatesUnread
                = ICore::settings()->contains(QStringLiteral("EditorManager/DocumentStates"));
        }
        NavigationPaneContent content;
        content.widget = new QWidget;
        return content;
    }

    bool probed = false;
    bool rightPaneShown = false; // shown until it has read that it is not
    bool editorStatesUnread = false;
};

} // namespace

void tst_MainWindow::startupReadsNavigationFirst()
{
    stopCore();
    {
        QScopedPointer<QSettings> s(openSettings());
        // Each value marks whether its reader has run: the right pane counts as shown until it
        // reads false, and the editor states stay in the settings until the editor area takes
        // them.
        s->setValue(QStringLiteral("RightPane/Visible"), false);
        s->setValue(QStringLiteral("Navigation/Views"), QStringList { QStringLiteral("Projects") });
        s->setValue(QStringLiteral("EditorManager/DocumentStates"),
            QVariantMap({ { QStringLiteral("/a/file"), QByteArray("state") } }));
    }
    SettingsOrderProbe probe;
    startCore(QStringList(), { &probe });
    // Removed before the first check, since a failing check returns at once and the probe dies
    // with this function.
    Modulix::PluginManager::removeObject(&probe);
    // Navigation, then the right pane, then the editor area.
    QVERIFY(probe.probed);
    // Still shown and still unread means that the side bar came before both of the others.
    QVERIFY(probe.rightPaneShown);
    QVERIFY(probe.editorStatesUnread);
    QVERIFY(!RightPaneWidget::instance()->isShown());
    QVERIFY(!ICore::settings()->contains(QStringLiteral("EditorManager/DocumentStates")));
    stopCore();
    {
        // Takes the values out again and restarts, so the tests that follow get the usual panes.
        QScopedPointer<QSettings> s(openSettings());
        s->remove(QStringLiteral("RightPane"));
        s->remove(QStringLiteral("Navigation"));
    }
    startCore();
}

void tst_MainWindow::overrideColorIsNotStored()
{
    const QStringList arguments{QLatin1String("-color"), QLatin1String("#aa0000")};
    stopCore();
    startCore(arguments);
    // The argument wins over the stored 0x336699 while the core runs, but the close below must
    // leave the stored colour alone.
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(0xaa0000));
    QVERIFY(ICore::mainWindow()->close());
    {
        QSettings probe(m_settings->fileName(), QSettings::IniFormat);
        QCOMPARE(probe.value(QLatin1String("MainWindow/Color")).value<QColor>(), QColor(0x336699));
    }

    // A colour the user picks while the override is in force is stored.
    stopCore();
    startCore(arguments);
    // Now the current colour differs from the override, which is how a choice made during the run
    // shows.
    Utils::StyleHelper::setBaseColor(QColor(0x00aa00));
    QVERIFY(ICore::mainWindow()->close());
    QSettings probe(m_settings->fileName(), QSettings::IniFormat);
    QCOMPARE(probe.value(QLatin1String("MainWindow/Color")).value<QColor>(), QColor(0x00aa00));
}

// The end of the session (the host's SIGTERM) closes without asking anything: an open dialog is
// cancelled, a modified document stays unsaved, a vetoing listener is overruled, and the
// settings are written.
void tst_MainWindow::closeWithoutQuestions()
{
    stopCore();
    startCore();
    QMainWindow *mw = ICore::mainWindow();
    // The file still holds 0x00aa00 from the test before, so finding 0x445566 at the end proves
    // that this close wrote the settings.
    Utils::StyleHelper::setBaseColor(QColor(0x445566));
    TestDocument document;
    DocumentManager::addDocument(&document);
    TestListener veto(false);
    Modulix::PluginManager::addObject(&veto);
    QSignalSpy closeSpy(ICore::instance(), &ICore::coreAboutToClose);

    QMessageBox pending(QMessageBox::Question, QLatin1String("Pending"), QLatin1String("?"),
        QMessageBox::Yes | QMessageBox::No, mw);
    // Fires while the message box below has its event loop running. The method is called by name,
    // and invokeMethod() gives false if the plugin has no such method.
    QTimer::singleShot(0, m_plugin,
        [this] { QVERIFY(QMetaObject::invokeMethod(m_plugin, "closeWithoutQuestions")); });
    pending.exec(); // returns once the request cancelled it

    // The window may still be open when the message box returns, so the check is repeated while
    // events are processed.
    QTRY_VERIFY(!mw->isVisible());
    QCOMPARE(closeSpy.count(), 1);
    // The listener is still asked once, so it can react to the close, although its refusal does
    // not count.
    QCOMPARE(veto.m_asked, 1);
    QVERIFY(document.isModified());
    m_settings->sync();
    QSettings probe(m_settings->fileName(), QSettings::IniFormat);
    QCOMPARE(probe.value(QLatin1String("MainWindow/Color")).value<QColor>(), QColor(0x445566));

    Modulix::PluginManager::removeObject(&veto);
    DocumentManager::removeDocument(&document);
}

QTEST_MAIN(tst_MainWindow)

#include "tst_mainwindow.moc"
