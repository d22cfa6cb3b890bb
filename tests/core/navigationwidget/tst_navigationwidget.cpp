// The navigation side bar with two pooled test factories: the default layout, the "Navigation"
// settings and their migration, splitting, closing and renumbering sub-widgets, the "Activate
// ... Pane" shortcuts, the panes' own state saved and restored by position, and the side bar
// toggle following the mode. The core creates process-wide singletons, so this suite has its
// own executable.

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <core/navigationsubwidget.h>
#include <core/navigationwidget.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>
#include <testnavigationfactory.h>
#include <utils/styledbar.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Core;
using Core::Internal::NavigationSubWidget;
using TestKit::TestMode;
using TestKit::TestNavigationFactory;

namespace {

// Gives one entry per sub-widget, in list order. A sub-widget without a current factory adds an
// empty string instead of being skipped, so a missing pane shows up in the comparison rather than
// shortening the list.
QStringList titlesOf(const QList<NavigationSubWidget *> &subWidgets)
{
    QStringList titles;
    for (NavigationSubWidget *s : subWidgets)
        titles.append(s->currentFactory() ? s->currentFactory()->navigationTitle() : QString());
    return titles;
}

// Reads the number each sub-widget holds, which is not its index in the list. After a close the
// two differ: four panes numbered 0 to 3 give 0, 2, 3 once the second is closed.
QList<int> positionsOf(const QList<NavigationSubWidget *> &subWidgets)
{
    QList<int> positions;
    for (NavigationSubWidget *s : subWidgets)
        positions.append(s->position());
    return positions;
}

// The buttons are told apart by their tool tip text alone, so this must match exactly what the
// tool bar sets ("Split", "Close"). The search covers nested children, takes the first match and
// gives null when there is none.
QToolButton *toolButton(NavigationSubWidget *s, const QString &toolTip)
{
    for (QToolButton *b : s->findChildren<QToolButton *>()) {
        if (b->toolTip() == toolTip)
            return b;
    }
    return nullptr;
}

// The part sizes relate as the numbers (the splitter scales them to its height).
bool hasRatio(QSplitter *splitter, const QList<int> &parts)
{
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() != parts.size())
        return false;
    // Measures each part against the first. For parts 512 and 256 with a first size of 400, the
    // second must be 400 * 256 / 512 = 200, give or take 3 pixels for rounding. The first part is
    // the divisor and must not be 0. With a single part the loop does not run and only the count
    // is checked.
    for (int i = 1; i < sizes.size(); ++i) {
        if (qAbs(sizes.at(i) - sizes.at(0) * parts.at(i) / parts.at(0)) > 3)
            return false;
    }
    return true;
}

// Sends the help event that a hovering mouse would cause and reads the tool tip afterwards.
// sendEvent() returns only once the event is handled, so text that the handler sets on the way is
// already in place.
QString tipOf(QComboBox *combo)
{
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), combo->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(combo, &event);
    return combo->toolTip();
}

} // namespace

// The tests share one core, one side bar and one log, and QtTest runs the slots in the order
// declared. defaultLayout comes first because it checks what startup itself set up, which
// restoreFrom in later tests replaces. A test that changes a key, the mode or the visibility puts
// it back before it ends.
class tst_NavigationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void defaultLayout();
    void factoriesAndCommands();
    void restoreSettings_data();
    void restoreSettings();
    void settingsRoundTrip();
    void longStoredListIsBounded();
    void splitCloseAndRenumber();
    void closingTheLastOneHidesTheSideBar();
    void activationShortcuts();
    void switchingPaneSavesAndRestoresByPosition();
    void paneToolButtonsBeforeSplitAndClose();
    void toolTipShowsTheCurrentKey();
    void showHideAndSuppress();
    void followsTheMode();
    void applyStoredSize();

private:
    void restoreFrom(const QVariantMap &values);
    QAction *toggle() const { return ActionManager::command(Id("Veltranix.ToggleSidebar"))->action(); }
    QSettings *scratch();

    // Declared before m_core, so the directory is removed only after the core object is destroyed.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    TestNavigationFactory *m_projects = nullptr;
    TestNavigationFactory *m_documents = nullptr;
    // Both factories write here, so the order of saves and restores can be checked across panes.
    // Entries read like "save 1 Projects.", with the position before the pane's name. Tests clear
    // it just before the step they check.
    QStringList m_log;
    // Has no placeholder for the side bar, so activating it leaves the side bar without a home.
    TestMode *m_otherMode = nullptr;
    // The settings object of the latest scratch() call. Pointers from earlier calls are dangling
    // once a new one is made.
    QSettings *m_scratch = nullptr;
};

// The factories and the mode go into the pool between initialize() and finishStartup(), because
// defaultLayout expects the layout present after startup to contain both panes already.
void tst_NavigationWidget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    // Pooled against the order of their priorities.
    m_documents = new TestNavigationFactory(
        QLatin1String("Open Documents"), QLatin1String("Open Documents"), 200);
    // The smaller number sorts first: 100 puts this factory in row 0 of the model although the one
    // with 200 is pooled before it. It is also the only one of the two with a key.
    m_projects = new TestNavigationFactory(QLatin1String("Projects"), QLatin1String("Projects"),
        100, QKeySequence(QLatin1String("Ctrl+Shift+F9")));
    m_documents->log = &m_log;
    m_projects->log = &m_log;
    Modulix::PluginManager::addObject(m_documents);
    Modulix::PluginManager::addObject(m_projects);
    m_otherMode = new TestMode;
    Modulix::PluginManager::addObject(m_otherMode);
    QVERIFY(m_core.finishStartup());
    // Qt delivers window shortcuts only in the active window, and the tests below press keys.
    QApplication::setActiveWindow(ICore::mainWindow());
}

// The suite owns the factories and the mode. They leave the pool first, then the core stops, and
// only then are they deleted, so the core does not run on with pointers to deleted objects.
void tst_NavigationWidget::cleanupTestCase()
{
    for (QObject *o : std::initializer_list<QObject *> { m_documents, m_projects, m_otherMode })
        Modulix::PluginManager::removeObject(o);
    delete m_scratch;
    m_core.stop();
    delete m_documents;
    delete m_projects;
    delete m_otherMode;
}

QSettings *tst_NavigationWidget::scratch()
{
    // The old object has to go before the file does: the QSettings destructor writes pending
    // changes, which would bring a file removed earlier back with the old keys in it.
    delete m_scratch;
    QFile::remove(m_dir.filePath(QLatin1String("scratch.ini")));
    m_scratch = new QSettings(m_dir.filePath(QLatin1String("scratch.ini")), QSettings::IniFormat);
    return m_scratch;
}

// Puts the side bar into a known state: existing sub-widgets are closed, then the layout is read
// from a fresh file that holds just the given values. Keys left out take their defaults, such as a
// width of 240. Afterwards m_scratch is still that file, so a caller can check what restoring
// wrote back to it.
void tst_NavigationWidget::restoreFrom(const QVariantMap &values)
{
    QSettings *settings = scratch();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings->setValue(it.key(), it.value());
    NavigationWidget *nw = NavigationWidget::instance();
    nw->closeSubWidgets();
    nw->restoreSettings(settings);
}

void tst_NavigationWidget::defaultLayout()
{
    NavigationWidget *nw = NavigationWidget::instance();
    // No "Navigation" keys were stored: "Projects" above the added "Open Documents".
    QCOMPARE(titlesOf(nw->subWidgets()), QStringList({ "Projects", "Open Documents" }));
    QCOMPARE(positionsOf(nw->subWidgets()), QList<int>({ 0, 1 }));
    QVERIFY(hasRatio(nw, { 512, 256 }));
    QVERIFY(nw->isShown());
    QCOMPARE(nw->storedWidth(), 240);
    QCOMPARE(ICore::settings()->value(QLatin1String("Navigation/Version")).toInt(), 2);

    NavigationWidgetPlaceHolder *ph = NavigationWidgetPlaceHolder::current();
    QVERIFY(ph);
    QVERIFY(ph->isVisible());
    QCOMPARE(ph->width(), 240);
    QVERIFY(ph->isAncestorOf(nw));

    // With factories the toggle comes alive.
    QVERIFY(toggle()->isVisible());
    QVERIFY(toggle()->isEnabled());
    QVERIFY(toggle()->isChecked());
    // Only the first 12 characters, the length of "Hide Sidebar", are compared, as the command may
    // append its shortcut.
    QCOMPARE(toggle()->toolTip().left(12), QLatin1String("Hide Sidebar"));
}

void tst_NavigationWidget::factoriesAndCommands()
{
    NavigationWidget *nw = NavigationWidget::instance();
    QAbstractItemModel *model = nw->factoryModel();
    // The core's own "Open Documents" pane shares its id with the suite's: both get a row, so
    // the combo boxes reach both; the id finds the first.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(0, 0).data().toString(), QLatin1String("Projects"));
    QCOMPARE(model->index(1, 0).data().toString(), QLatin1String("Open Documents"));
    QCOMPARE(model->index(2, 0).data().toString(), QLatin1String("Open Documents"));
    // Besides the title, a row carries the factory pointer under Qt::UserRole, its id under the
    // next role and its priority under the one after that. For two rows with the same id the
    // pointer is what tells them apart.
    QCOMPARE(model->index(2, 0).data(Qt::UserRole + 1).value<Id>(), Id("Open Documents"));
    QVERIFY(model->index(1, 0).data(Qt::UserRole).value<INavigationWidgetFactory *>()
        != model->index(2, 0).data(Qt::UserRole).value<INavigationWidgetFactory *>());
    QCOMPARE(model->index(0, 0).data(Qt::UserRole).value<INavigationWidgetFactory *>(),
        static_cast<INavigationWidgetFactory *>(m_projects));
    QCOMPARE(model->index(0, 0).data(Qt::UserRole + 1).value<Id>(), Id("Projects"));
    QCOMPARE(model->index(1, 0).data(Qt::UserRole + 2).toInt(), 200);
    QCOMPARE(nw->factoryIndex(Id("Open Documents")), 1);
    QCOMPARE(nw->factoryIndex(Id("Nowhere")), -1);

    // The command's id is the factory's id behind a fixed prefix, so the space in "Open Documents"
    // is part of the command id too. commandMap() finds the same command by the factory's id
    // alone.
    Command *cmd = ActionManager::command(Id("Veltranix.Sidebar.Projects"));
    QVERIFY(cmd);
    QCOMPARE(cmd->defaultKeySequence(), QKeySequence(QLatin1String("Ctrl+Shift+F9")));
    QCOMPARE(cmd->label(), QLatin1String("Activate Projects Pane"));
    QCOMPARE(cmd->context(), Context("Core.NavigationPane"));
    QCOMPARE(nw->commandMap().value(Id("Projects")), cmd);
    QVERIFY(ActionManager::command(Id("Veltranix.Sidebar.Open Documents")));
}

// "stored" is what the settings hold, and "withState" adds a splitter state of two parts in the
// ratio 1 : 3. The other columns are the outcome: the panes, whether that state was applied, the
// resulting ratio, the visibility and the width.
void tst_NavigationWidget::restoreSettings_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<bool>("withState");
    QTest::addColumn<QStringList>("views");
    QTest::addColumn<bool>("stateUsed");
    QTest::addColumn<QList<int>>("ratio");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("width");

    const QString v = QLatin1String("Navigation/Views");
    // No version key counts as version 1, so "Open Documents" is appended. The stored state is
    // then ignored even though its two parts would fit the two panes, and the sizes are 512 : 256.
    QTest::newRow("version 1 gains open documents")
        << QVariantMap({ { v, QStringList({ "Projects" }) } }) << true
        << QStringList({ "Projects", "Open Documents" }) << false << QList<int>({ 512, 256 })
        << true << 240;
    // The list already has "Open Documents", so nothing is added and the 1 : 3 state still
    // applies. The stored width of 10 is raised to 40.
    QTest::newRow("version 1 with open documents keeps the state")
        << QVariantMap({ { v, QStringList({ "Open Documents", "Projects" }) },
               { "Navigation/Version", 1 }, { "Navigation/Width", 10 } })
        << true << QStringList({ "Open Documents", "Projects" }) << true << QList<int>({ 1, 3 })
        << true << 40;
    // Two panes remain after "Gone" is dropped, which again matches the two parts of the state. It
    // is still not used, since it belonged to a list of three, and the panes share the height
    // equally.
    QTest::newRow("missing factory drops view and state")
        << QVariantMap({ { v, QStringList({ "Projects", "Gone", "Open Documents" }) },
               { "Navigation/Version", 2 }, { "Navigation/Width", 300 },
               { "Navigation/Visible", false } })
        << true << QStringList({ "Projects", "Open Documents" }) << false << QList<int>({ 1, 1 })
        << false << 300;
    // Version 2 means no migration, so "Open Documents" is not added here: the fallback is a
    // single "Projects" pane.
    QTest::newRow("nothing known falls back to projects")
        << QVariantMap({ { v, QStringList({ "Gone" }) }, { "Navigation/Version", 2 } }) << false
        << QStringList({ "Projects" }) << false << QList<int>({ 1 }) << true << 240;
}

void tst_NavigationWidget::restoreSettings()
{
    QFETCH(QVariantMap, stored);
    QFETCH(bool, withState);
    QFETCH(QStringList, views);
    QFETCH(bool, stateUsed);
    QFETCH(QList<int>, ratio);
    QFETCH(bool, shown);
    QFETCH(int, width);

    NavigationWidget *nw = NavigationWidget::instance();
    if (withState) {
        // A state of two parts in the ratio 1 : 3, as an earlier session saved it.
        QSplitter donor(Qt::Vertical);
        // The splitter takes ownership of both widgets, so they go with it at the end of the
        // block.
        donor.addWidget(new QWidget);
        donor.addWidget(new QWidget);
        donor.resize(100, 401);
        donor.setSizes({ 100, 300 });
        stored.insert(QLatin1String("Navigation/VerticalPosition"), donor.saveState());
    }
    // Away from the side bar's placeholder, so no layout resizes it to its own minimum.
    ModeManager::activateMode(m_otherMode->id());
    restoreFrom(stored);
    // Read while the other mode is still active. Back in "Edit" the placeholder's layout could
    // change the width, and the raised value of 40 would be the first to suffer.
    QCOMPARE(nw->storedWidth(), width);
    ModeManager::activateMode(Id("Edit"));

    QCOMPARE(titlesOf(nw->subWidgets()), views);
    QVERIFY(hasRatio(nw, ratio));
    // Sizes of 0 and 0 would satisfy hasRatio() for any ratio. Requiring that the default ratio
    // does not match rules that out for the row that uses the state.
    if (stateUsed)
        QVERIFY(!hasRatio(nw, { 512, 256 }));
    QCOMPARE(nw->isShown(), shown);
    // Restoring writes the version back into the settings it read from, so a migrated file is not
    // migrated a second time.
    QCOMPARE(m_scratch->value(QLatin1String("Navigation/Version")).toInt(), 2);
    // One row restores the side bar hidden; the tests that follow expect it shown.
    nw->setShown(true);
}

void tst_NavigationWidget::settingsRoundTrip()
{
    NavigationWidget *nw = NavigationWidget::instance();
    restoreFrom({ { "Navigation/Views", QStringList({ "Open Documents", "Projects" }) },
        { "Navigation/Version", 2 }, { "Navigation/Width", 280 } });
    m_log.clear();
    // A new empty file, so the keys found in it below come from saveSettings() alone. Saving into
    // the file used for restoring would leave its version key there and defeat the check for its
    // absence.
    QSettings *settings = scratch();
    nw->saveSettings(settings);
    // Each pane saves its state under its position first.
    QCOMPARE(m_log.size(), 2);
    QVERIFY(m_log.at(0).startsWith(QLatin1String("save 0 Open Documents.")));
    QVERIFY(m_log.at(1).startsWith(QLatin1String("save 1 Projects.")));
    QCOMPARE(settings->value(QLatin1String("Navigation/Views")).toStringList(),
        QStringList({ "Open Documents", "Projects" }));
    QCOMPARE(settings->value(QLatin1String("Navigation/Visible")).toBool(), true);
    QCOMPARE(settings->value(QLatin1String("Navigation/Width")).toInt(), 280);
    QVERIFY(!settings->value(QLatin1String("Navigation/VerticalPosition")).toByteArray().isEmpty());
    // Only a migration writes the version.
    QVERIFY(!settings->contains(QLatin1String("Navigation/Version")));

    // Set by hand because saving leaves it out, and a file without it would be taken for version
    // 1.
    settings->setValue(QLatin1String("Navigation/Version"), 2);
    nw->closeSubWidgets();
    QVERIFY(nw->subWidgets().isEmpty());
    nw->restoreSettings(settings);
    QCOMPARE(titlesOf(nw->subWidgets()), QStringList({ "Open Documents", "Projects" }));
    QCOMPARE(nw->storedWidth(), 280);
}

// A list as splitting gives it, the same pane several times, comes back as it was; a list
// longer than any side bar shows (an edited or damaged file) gives its first views at once.
void tst_NavigationWidget::longStoredListIsBounded()
{
    NavigationWidget *nw = NavigationWidget::instance();
    QStringList ordinary;
    // i % 3 is 0 for 0, 3, 6 and 9, so the list is "Open Documents" followed by two "Projects",
    // four times over.
    for (int i = 0; i < 12; ++i)
        ordinary << QString::fromLatin1(i % 3 ? "Projects" : "Open Documents");
    restoreFrom({ { "Navigation/Views", ordinary }, { "Navigation/Version", 2 } });
    QCOMPARE(titlesOf(nw->subWidgets()), ordinary);
    QSettings *settings = scratch();
    nw->saveSettings(settings);
    QCOMPARE(settings->value(QLatin1String("Navigation/Views")).toStringList(), ordinary);

    QStringList huge = ordinary;
    for (int i = 0; i < 10000; ++i)
        huge << QStringLiteral("Projects");
    QElapsedTimer timer;
    timer.start();
    restoreFrom({ { "Navigation/Views", huge }, { "Navigation/Version", 2 } });
    const QStringList shown = titlesOf(nw->subWidgets());
    // The stored list has 12 + 10000 = 10012 entries. More than 12 must come back, so that
    // ordinary lists are not cut, and no more than 64.
    QVERIFY2(shown.size() > ordinary.size() && shown.size() <= 64,
        qPrintable(QString::number(shown.size())));
    QCOMPARE(shown, huge.mid(0, shown.size()));
    // Sized afresh: the stored state was that of the longer list.
    QVERIFY(!nw->sizes().contains(0));
    // Saving writes the shortened list, so the surplus is gone from the settings from then on.
    nw->saveSettings(scratch());
    QCOMPARE(m_scratch->value(QLatin1String("Navigation/Views")).toStringList(), shown);
    nw->closeSubWidgets();
    // The time covers restoring, saving and closing, so work that grows with all 10012 entries
    // shows in any of these steps.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    restoreFrom({ { "Navigation/Views", QStringList({ "Projects", "Open Documents" }) },
        { "Navigation/Version", 2 } });
}

void tst_NavigationWidget::splitCloseAndRenumber()
{
    NavigationWidget *nw = NavigationWidget::instance();
    restoreFrom({ { "Navigation/Views", QStringList({ "Projects", "Open Documents", "Projects" }) },
        { "Navigation/Version", 2 } });
    QCOMPARE(positionsOf(nw->subWidgets()), QList<int>({ 0, 1, 2 }));

    NavigationSubWidget *first = nw->subWidgets().first();
    // Splitting inserts a pane of the same kind right below the one split and renumbers the rest:
    // the former 1 and 2 become 2 and 3.
    QTest::mouseClick(toolButton(first, QLatin1String("Split")), Qt::LeftButton);
    QCOMPARE(titlesOf(nw->subWidgets()),
        QStringList({ "Projects", "Projects", "Open Documents", "Projects" }));
    QCOMPARE(positionsOf(nw->subWidgets()), QList<int>({ 0, 1, 2, 3 }));
    QCOMPARE(nw->indexOf(nw->subWidgets().at(1)), 1);

    // Closing one keeps the others' position numbers; it goes once the event loop runs.
    QPointer<NavigationSubWidget> second = nw->subWidgets().at(1);
    m_log.clear();
    QTest::mouseClick(toolButton(second, QLatin1String("Close")), Qt::LeftButton);
    // A closing pane saves its own state once, under the position it had. The others save nothing,
    // as their numbers stay.
    QCOMPARE(m_log.size(), 1);
    QVERIFY(m_log.first().startsWith(QLatin1String("save 1 Projects.")));
    QCOMPARE(positionsOf(nw->subWidgets()), QList<int>({ 0, 2, 3 }));
    // The pane has left subWidgets() at once, but the object itself is deleted later, so this
    // waits. The count of the splitter's own children is checked only after that.
    QTRY_VERIFY(!second);
    QCOMPARE(nw->count(), 3);
}

void tst_NavigationWidget::closingTheLastOneHidesTheSideBar()
{
    NavigationWidget *nw = NavigationWidget::instance();
    restoreFrom({ { "Navigation/Views", QStringList({ "Open Documents" }) },
        { "Navigation/Version", 2 } });
    NavigationSubWidget *only = nw->subWidgets().first();
    QTest::mouseClick(toolButton(only, QLatin1String("Close")), Qt::LeftButton);
    QVERIFY(!nw->isShown());
    QVERIFY(!NavigationWidgetPlaceHolder::current()->isVisible());
    // The last sub-widget is kept rather than deleted, so showing the side bar again has a pane to
    // show.
    QCOMPARE(nw->subWidgets(), QList<NavigationSubWidget *>({ only }));
    nw->setShown(true);
}

void tst_NavigationWidget::activationShortcuts()
{
    NavigationWidget *nw = NavigationWidget::instance();
    QMainWindow *mw = ICore::mainWindow();
    restoreFrom({ { "Navigation/Views", QStringList({ "Open Documents", "Projects" }) },
        { "Navigation/Version", 2 } });
    // The pane commands are registered for this context, so their keys work only while it is
    // active.
    QVERIFY(ICore::hasContext(Id("Core.NavigationPane").uniqueIdentifier()));

    // A kind on show: its first sub-widget gets the focus.
    mw->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mw));
    // The focus starts in the other pane; otherwise the check after the key press could pass
    // without the shortcut doing anything.
    nw->subWidgets().first()->focusPaneWidget();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(nw->subWidgets().at(1)->paneView()->hasFocus());
    QCOMPARE(titlesOf(nw->subWidgets()), QStringList({ "Open Documents", "Projects" }));

    // A kind not on show: the first sub-widget switches to it.
    restoreFrom({ { "Navigation/Views", QStringList({ "Open Documents" }) },
        { "Navigation/Version", 2 } });
    nw->setShown(false);
    mw->activateWindow();
    // With the side bar hidden its panes cannot take the key, so it goes to the main window. The
    // shortcut has to show the side bar, switch the pane and move the focus.
    QTest::keyClick(mw, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(nw->isShown());
    QCOMPARE(titlesOf(nw->subWidgets()), QStringList({ "Projects" }));
    QTRY_VERIFY(nw->subWidgets().first()->paneView()->hasFocus());

    // An id without a factory only shows the side bar.
    nw->setShown(false);
    nw->activateSubWidget(Id("Nowhere"));
    QVERIFY(nw->isShown());
    QCOMPARE(titlesOf(nw->subWidgets()), QStringList({ "Projects" }));
}

void tst_NavigationWidget::switchingPaneSavesAndRestoresByPosition()
{
    NavigationWidget *nw = NavigationWidget::instance();
    restoreFrom({ { "Navigation/Views", QStringList({ "Open Documents", "Projects" }) },
        { "Navigation/Version", 2 } });
    NavigationSubWidget *second = nw->subWidgets().at(1);
    QPointer<QWidget> oldPane = second->paneView();
    // Copied now, because the old pane no longer exists when the log is compared.
    const QString oldName = oldPane->objectName();

    m_log.clear();
    // The order matters: the old pane saves under position 1 before the new one restores from it,
    // and the old one is deleted before the call returns.
    second->setFactoryIndex(nw->factoryIndex(Id("Open Documents")));
    QCOMPARE(m_log.size(), 2);
    QCOMPARE(m_log.at(0), QLatin1String("save 1 ") + oldName);
    QCOMPARE(m_log.at(1), QLatin1String("restore 1 ") + second->paneView()->objectName());
    QVERIFY(!oldPane);
    QVERIFY(second->isAncestorOf(second->paneView()));

    // Choosing the current kind again changes nothing.
    m_log.clear();
    QPointer<QWidget> pane = second->paneView();
    second->setFactoryIndex(nw->factoryIndex(Id("Open Documents")));
    QVERIFY(m_log.isEmpty());
    QVERIFY(pane);
}

void tst_NavigationWidget::paneToolButtonsBeforeSplitAndClose()
{
    NavigationWidget *nw = NavigationWidget::instance();
    restoreFrom({ { "Navigation/Views", QStringList({ "Open Documents" }) },
        { "Navigation/Version", 2 } });
    // Set before the switch, because the names must be there when the pane is created, and cleared
    // right after it, so "Projects" panes made later get no extra buttons.
    m_projects->toolButtonNames = QStringList({ "first", "second" });
    NavigationSubWidget *s = nw->subWidgets().first();
    s->setFactoryIndex(nw->factoryIndex(Id("Projects")));
    m_projects->toolButtonNames.clear();

    QLayout *bar = s->toolBar()->layout();
    // The combo box, the pane's two buttons, then "Split" and "Close". Without the pane's own
    // buttons 3 remain, as the end of this test checks.
    QCOMPARE(bar->count(), 5);
    QCOMPARE(bar->itemAt(0)->widget(), static_cast<QWidget *>(s->comboBox()));
    QCOMPARE(bar->itemAt(1)->widget()->objectName(), QLatin1String("first"));
    QCOMPARE(bar->itemAt(2)->widget()->objectName(), QLatin1String("second"));
    QCOMPARE(bar->itemAt(3)->widget()->toolTip(), QLatin1String("Split"));
    QCOMPARE(bar->itemAt(4)->widget()->toolTip(), QLatin1String("Close"));

    QPointer<QWidget> first = bar->itemAt(1)->widget();
    s->setFactoryIndex(nw->factoryIndex(Id("Open Documents")));
    QVERIFY(!first);
    QCOMPARE(bar->count(), 3);
}

void tst_NavigationWidget::toolTipShowsTheCurrentKey()
{
    NavigationWidget *nw = NavigationWidget::instance();
    restoreFrom({ { "Navigation/Views", QStringList({ "Projects", "Open Documents" }) },
        { "Navigation/Version", 2 } });
    Command *cmd = ActionManager::command(Id("Veltranix.Sidebar.Projects"));
    QComboBox *combo = nw->subWidgets().first()->comboBox();
    QCOMPARE(tipOf(combo), cmd->stringWithAppendedShortcut(QLatin1String("Activate Projects Pane")));
    QVERIFY(tipOf(combo).contains(QKeySequence(QLatin1String("Ctrl+Shift+F9")).toString(QKeySequence::NativeText)));

    // A key changed in the keyboard settings shows at the next tool tip.
    cmd->setKeySequence(QKeySequence(QLatin1String("Ctrl+Shift+F10")));
    QVERIFY(tipOf(combo).contains(QKeySequence(QLatin1String("Ctrl+Shift+F10")).toString(QKeySequence::NativeText)));
    // The command lives for the whole run, so the key is put back.
    cmd->setKeySequence(QKeySequence(QLatin1String("Ctrl+Shift+F9")));

    // A kind without a key shows the plain text with the command's format.
    QComboBox *other = nw->subWidgets().at(1)->comboBox();
    QCOMPARE(tipOf(other),
        ActionManager::command(Id("Veltranix.Sidebar.Open Documents"))
            ->stringWithAppendedShortcut(QLatin1String("Activate Open Documents Pane")));
}

void tst_NavigationWidget::showHideAndSuppress()
{
    NavigationWidget *nw = NavigationWidget::instance();
    NavigationWidgetPlaceHolder *ph = NavigationWidgetPlaceHolder::current();
    QMainWindow *mw = ICore::mainWindow();
    nw->setShown(true);
    QVERIFY(ph->isVisible());

    // Alt+0 is the side bar toggle.
    mw->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mw));
    // Hiding the side bar may leave no focus widget, and then the main window takes the key.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : mw, Qt::Key_0,
        Qt::AltModifier);
    QVERIFY(!nw->isShown());
    QVERIFY(!ph->isVisible());
    QVERIFY(!toggle()->isChecked());
    QCOMPARE(toggle()->toolTip().left(12), QLatin1String("Show Sidebar"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : mw, Qt::Key_0,
        Qt::AltModifier);
    QVERIFY(nw->isShown());
    QVERIFY(ph->isVisible());
    QVERIFY(toggle()->isChecked());

    // Suppressing hides the placeholder but leaves the toggle as it is, so what is on screen and
    // what the toggle says differ until the suppression ends.
    nw->setSuppressed(true);
    QVERIFY(!ph->isVisible());
    QVERIFY(toggle()->isChecked());
    // The toggle still reads checked: the first use hides, the next ends the suppression.
    toggle()->trigger();
    QVERIFY(!nw->isShown());
    QVERIFY(nw->isSuppressed());
    toggle()->trigger();
    QVERIFY(nw->isShown());
    QVERIFY(!nw->isSuppressed());
    QVERIFY(ph->isVisible());
}

void tst_NavigationWidget::followsTheMode()
{
    NavigationWidget *nw = NavigationWidget::instance();
    // Kept to check that going back to "Edit" brings back this same placeholder.
    NavigationWidgetPlaceHolder *editPlace = NavigationWidgetPlaceHolder::current();
    nw->setShown(true);

    ModeManager::activateMode(m_otherMode->id());
    QVERIFY(!NavigationWidgetPlaceHolder::current());
    // The side bar is taken out of the old placeholder rather than left as its hidden child.
    QVERIFY(!nw->parent());
    QVERIFY(!toggle()->isEnabled());
    QVERIFY(!toggle()->isChecked());

    // Without a placeholder the wish is recorded only.
    nw->setShown(false);
    nw->setShown(true);
    QVERIFY(!toggle()->isChecked());
    QVERIFY(!toggle()->isEnabled());

    nw->setSuppressed(true);
    ModeManager::activateMode(Id("Edit"));
    QCOMPARE(NavigationWidgetPlaceHolder::current(), editPlace);
    QVERIFY(editPlace->isAncestorOf(nw));
    QVERIFY(editPlace->isVisible()); // a mode change shows it when shown, suppressed or not
    QVERIFY(toggle()->isEnabled());
    QVERIFY(toggle()->isChecked());
    nw->setSuppressed(false);

    // A placeholder that goes releases the side bar.
    TestMode mode;
    // m_otherMode is still in the pool, so this mode gets an id of its own.
    mode.setId(Id("Test.ShortLivedMode"));
    auto place = new NavigationWidgetPlaceHolder(&mode, mode.widget());
    Modulix::PluginManager::addObject(&mode);
    ModeManager::activateMode(mode.id());
    QCOMPARE(NavigationWidgetPlaceHolder::current(), place);
    // Qt deletes a widget's children with it. The placeholder therefore has to let go of the side
    // bar first, or the one instance used by the whole application would be destroyed here.
    delete place;
    QVERIFY(!NavigationWidgetPlaceHolder::current());
    QVERIFY(NavigationWidget::instance());
    QVERIFY(!nw->parent());
    // The mode is on the stack: it must be left and taken out of the pool before it goes out of
    // scope.
    ModeManager::activateMode(Id("Edit"));
    Modulix::PluginManager::removeObject(&mode);
}

void tst_NavigationWidget::applyStoredSize()
{
    TestMode mode;
    QSplitter splitter;
    // Without a handle the two sizes add up to the full 1000 pixels, so 240 leaves exactly 760.
    splitter.setHandleWidth(0);
    // The splitter takes ownership of the placeholder. It is declared after the mode and so
    // destroyed before it, which means the mode outlives the placeholder that was given its
    // address.
    auto place = new NavigationWidgetPlaceHolder(&mode);
    splitter.addWidget(place);
    splitter.addWidget(new QWidget);
    splitter.resize(1000, 100);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    splitter.setSizes({ 300, 700 });
    place->applyStoredSize(240);
    QCOMPARE(splitter.sizes(), QList<int>({ 240, 760 }));
    // A size of 0 is ignored and does not collapse the placeholder.
    place->applyStoredSize(0);
    QCOMPARE(splitter.sizes(), QList<int>({ 240, 760 }));

    QWidget plain;
    // Outside a splitter there is no neighbour to give space to, so the placeholder resizes
    // itself: the width becomes 180 and the height stays 50.
    auto outside = new NavigationWidgetPlaceHolder(&mode, &plain);
    outside->resize(100, 50);
    outside->applyStoredSize(180);
    QCOMPARE(outside->size(), QSize(180, 50));
}

QTEST_MAIN(tst_NavigationWidget)

#include "tst_navigationwidget.moc"
