// The output area with pooled test panes: numbered buttons, commands, keys and menu entries;
// showing, hiding, toggling and focusing by click, key and pane request; maximizing and
// restoring the splitter; the button visibility settings; and the one output area moving
// between the placeholders of the modes. The core creates process-wide singletons, so this
// suite has its own executable.

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/minisplitter.h>
#include <core/modemanager.h>
#include <core/outputpane.h>
#include <core/outputpanemanager.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>
#include <testoutputpane.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace Core;
using Core::Internal::OutputPaneManager;
using Core::Internal::OutputPaneToggleButton;
using TestKit::TestMode;
using TestKit::TestOutputPane;

namespace {

// Drives the one OutputPaneManager of a running core and checks what it does to its buttons, its
// actions and the placeholder of the current mode. initTestCase() writes a settings file,
// initializes the core, pools panes and modes, and finishes startup last, because a pane pooled
// later gets no command. The tests act through clicks, keys, commands or a pane's own requests,
// then read the result from the buttons, the placeholders and the visibility that each
// TestOutputPane recorded. Core, panes and modes live for the whole run. init() returns to Edit
// mode with the area closed, but splitter sizes and button visibility carry over from test to
// test.
const int numberedPanes = 10;

QString paneTitle(int number)
{
    return QLatin1String("Pane ") + QString::number(number);
}

Command *command(const char *id)
{
    return ActionManager::command(Id(id));
}

// Builds the command id from the title by dropping the spaces, so "Pane 10" gives
// "Veltranix.Pane.Pane10" and "Hidden Pane" gives "Veltranix.Pane.HiddenPane". The result is null
// when no pane of that title was set up, which initTestCase() relies on for the late pane.
Command *paneCommand(const QString &title)
{
    QString suffix = title;
    suffix.remove(QLatin1Char(' '));
    return ActionManager::command(Id(QString(QLatin1String("Veltranix.Pane.") + suffix)));
}

// Separators become "--", so that one list comparison covers the grouping of the menu as well as
// its texts.
QStringList entriesOf(QMenu *menu)
{
    QStringList rc;
    for (QAction *action : menu->actions())
        rc.append(action->isSeparator() ? QLatin1String("--") : action->text());
    return rc;
}

// Sends only the first chord of the sequence. A failing QVERIFY in here returns from this helper
// alone: the failure is recorded, but the calling test runs on.
void pressKeys(const QKeySequence &key)
{
    QMainWindow *mw = ICore::mainWindow();
    mw->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mw));
    // Keys go to the widget that has the focus, as real typing would; the main window takes them
    // when nothing is focused.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : mw;
    // One int holds key and modifiers together. For Alt+3 the mask below splits it into Qt::Key_3
    // and Qt::AltModifier.
    const int code = key[0];
    QTest::keyClick(target, Qt::Key(code & ~Qt::KeyboardModifierMask),
        Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask));
}

} // namespace

// QtTest runs the private slots in the order they are declared, and some tests depend on it:
// buttonsCommandsAndKeys() expects tool tips that no action change has touched yet, and the two
// settings tests expect the button visibility that initTestCase() wrote to the settings.
class tst_OutputPaneManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void buttonsCommandsAndKeys();
    void hiddenButtonPaneStillWorks();
    void menuEntries();
    void settingsRestoreButtons();
    void settingsAreSaved();
    void clickTogglesAndFocuses();
    void shortcutFocusesThenCloses();
    void popupWithoutFocus();
    void popupFromModeWithoutPlaceholder();
    void paneRequests();
    void nextAndPreviousWhileClosed();
    void maximizeAndRestore();
    void restoreAfterShrinkingKeepsSizes();
    void ensureSizeHint();
    void noSplitterHidesMinMax();
    void modesKeepTheirOpenState();
    void manageMenuHidesAndShowsButtons();
    void deletedPlaceholderReleasesTheArea();

private:
    // Numbers start at 1 to match the titles, so pane(1) is m_panes.at(0). Only 1 to 10 are valid;
    // the hidden pane is reached through m_hidden.
    TestOutputPane *pane(int number) const { return m_panes.at(number - 1); }
    OutputPaneToggleButton *buttonOf(TestOutputPane *pane) const;
    OutputPanePlaceHolder *editPlaceHolder() const { return m_editPlaceHolder; }
    void activateSplitterMode();
    void focusElsewhere();

    // Declared before m_core, so it is destroyed after it and the directory outlives the core that
    // keeps its settings there.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    QList<TestOutputPane *> m_panes; // Pane 1 to Pane 10, then the hidden one
    // Kept apart from m_panes, so loops over that list skip it: init() does not reset it,
    // cleanupTestCase() handles it by name and buttonOf() has to find its button another way.
    TestOutputPane *m_hidden = nullptr;
    TestMode *m_splitterMode = nullptr;
    MiniSplitter *m_splitter = nullptr;
    // A child of m_splitter and deleted with it.
    OutputPanePlaceHolder *m_splitterPlaceHolder = nullptr;
    TestMode *m_plainMode = nullptr;
    OutputPanePlaceHolder *m_plainPlaceHolder = nullptr;
    TestMode *m_noOutputMode = nullptr;
    // Belongs to the core; the test only borrows the pointer once startup is done.
    OutputPanePlaceHolder *m_editPlaceHolder = nullptr;
    // A focus target outside the output area, so a test can tell whether a pane took the focus or
    // left it alone.
    QLineEdit *m_elsewhere = nullptr;
};

void tst_OutputPaneManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    {
        // What an earlier session left: a later entry for one id wins, a missing "visible"
        // reads false.
        QSettings settings(
            m_dir.filePath(QLatin1String("config/Veltranix.ini")), QSettings::IniFormat);
        // The QSettings object lives only in this block. Its destructor writes the file, which has
        // to be on disk before the core is initialized below.
        settings.beginWriteArray(QLatin1String("OutputPaneVisibility"));
        // The invalid QVariant of Pane3 marks an entry whose "visible" key is left out, and "Gone"
        // names a pane that is never pooled.
        const QList<QPair<QString, QVariant>> entries = {
            { "Veltranix.Pane.GeneralMessages", true },
            { "Veltranix.Pane.Pane2", true },
            { "Veltranix.Pane.Pane2", false },
            { "Veltranix.Pane.Pane3", QVariant() },
            { "Veltranix.Pane.Gone", true },
        };
        for (int i = 0; i < entries.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue(QLatin1String("id"), entries.at(i).first);
            if (entries.at(i).second.isValid())
                settings.setValue(QLatin1String("visible"), entries.at(i).second);
        }
        // beginWriteArray() was given no size, so it is endArray() that stores the count of 5 for
        // a later beginReadArray().
        settings.endArray();
    }

    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));

    // Pooled in an order the priorities do not follow.
    for (int number = numberedPanes; number >= 1; --number) {
        // Priorities run from 99 for Pane 1 down to 90 for Pane 10. The loop counts down and
        // prepends, so m_panes still ends up in ascending order with Pane 1 at index 0.
        auto p = new TestOutputPane(paneTitle(number), 100 - number);
        m_panes.prepend(p);
        Modulix::PluginManager::addObject(p);
    }
    // The negative priority makes the button start hidden, as the settings hold no entry for this
    // pane.
    m_hidden = new TestOutputPane(QLatin1String("Hidden Pane"), -1);
    Modulix::PluginManager::addObject(m_hidden);

    m_splitterMode = new TestMode;
    m_splitterMode->setId(Id("Test.SplitterMode"));
    // The splitter gets no parent and stays outside the mode's widget. It is shown as a window of
    // its own, so the layout of the main window cannot change the sizes the tests compare.
    m_splitter = new MiniSplitter;
    m_splitter->setOrientation(Qt::Vertical);
    m_splitter->addWidget(new QWidget);
    m_splitterPlaceHolder = new OutputPanePlaceHolder(m_splitterMode, m_splitter);
    m_splitter->addWidget(m_splitterPlaceHolder);
    // 501 pixels less the one-pixel handle leave 500 to share, which is why the expected sizes add
    // up to 500, such as 400 and 100 or 32 and 468.
    m_splitter->resize(200, 501); // two parts and one handle of one pixel
    Modulix::PluginManager::addObject(m_splitterMode);

    m_plainMode = new TestMode;
    m_plainMode->setId(Id("Test.PlainMode"));
    // This placeholder sits in a plain layout with no splitter around it, the case in which there
    // is nothing to maximize.
    m_plainPlaceHolder = new OutputPanePlaceHolder(m_plainMode);
    auto plainLayout = new QVBoxLayout(m_plainMode->widget());
    plainLayout->addWidget(m_plainPlaceHolder);
    Modulix::PluginManager::addObject(m_plainMode);

    // A mode without a placeholder, so no output area can be shown while it is current.
    m_noOutputMode = new TestMode;
    m_noOutputMode->setId(Id("Test.NoOutputMode"));
    Modulix::PluginManager::addObject(m_noOutputMode);

    // Panes and modes have to be in the pool by now; the check below shows that a later pane is
    // passed over.
    QVERIFY(m_core.finishStartup());

    // A pane pooled after set-up is not shown.
    auto late = new TestOutputPane(QLatin1String("Late Pane"), 1000);
    Modulix::PluginManager::addObject(late);
    // Neither a command nor a request for the pane's widget: set-up never looked at it, even
    // though its priority of 1000 is above all the others.
    QVERIFY(!paneCommand(late->paneTitle()));
    QCOMPARE(late->paneWidgetCalls, 0);
    Modulix::PluginManager::removeObject(late);
    delete late;

    // Edit is the current mode after startup, so the current placeholder is that of Edit mode. The
    // object name confirms it.
    m_editPlaceHolder = OutputPanePlaceHolder::getCurrent();
    QVERIFY(m_editPlaceHolder);
    QCOMPARE(m_editPlaceHolder->objectName(), QLatin1String("EditModeOutputPanePlaceHolder"));
    // The main window is the parent and deletes the line edit, so cleanupTestCase() does not.
    m_elsewhere = new QLineEdit(ICore::mainWindow());
    m_elsewhere->show();
    QApplication::setActiveWindow(ICore::mainWindow());
}

void tst_OutputPaneManager::cleanupTestCase()
{
    // Objects leave the pool before the core stops and are deleted only after that, so neither the
    // pool nor the running core is left with a pointer to a deleted pane or mode.
    for (QObject *obj : std::initializer_list<QObject *>{ m_splitterMode, m_plainMode, m_noOutputMode, m_hidden })
        Modulix::PluginManager::removeObject(obj);
    for (TestOutputPane *p : qAsConst(m_panes))
        Modulix::PluginManager::removeObject(p);
    m_core.stop();
    // Takes m_splitterPlaceHolder with it, which was created for m_splitterMode, so it goes before
    // the mode does.
    delete m_splitter;
    delete m_splitterMode;
    delete m_plainMode;
    delete m_noOutputMode;
    qDeleteAll(m_panes);
    delete m_hidden;
}

// Runs before each test function. The order matters: the mode comes first because the steps after
// it act on the current placeholder, and restoring comes before hiding because the maximize
// command does nothing on a closed area.
void tst_OutputPaneManager::init()
{
    if (ModeManager::currentMode()->id() != Id("Edit"))
        ModeManager::activateMode(Id("Edit"));
    OutputPaneManager *om = OutputPaneManager::instance();
    if (om->isPaneMaximized())
        om->slotMinMax();
    om->slotHide();
    for (TestOutputPane *p : qAsConst(m_panes)) {
        // Cleared after slotHide(), since closing the area can itself record a visibility change.
        // lastVisibility() then speaks only of the test that follows.
        p->visibility.clear();
        p->canFocus = true;
    }
}

// Relies on findChildren() returning the buttons in the order they were created. An index out of
// range gives null instead of an assertion.
OutputPaneToggleButton *tst_OutputPaneManager::buttonOf(TestOutputPane *p) const
{
    // The buttons are in pane order, and so are the default keys Alt+1, Alt+2 ...
    const QList<OutputPaneToggleButton *> buttons
        = OutputPaneManager::instance()->paneButtonsWidget()->findChildren<OutputPaneToggleButton *>();
    int index = m_panes.indexOf(p);
    // The hidden pane shares its priority with "General Messages", so its place is not fixed and
    // is read from its default key. Alt with Qt::Key_1 + 10, for example, gives index 10, the
    // eleventh button.
    if (index < 0)
        index = paneCommand(p->paneTitle())->defaultKeySequence()[0] - (Qt::ALT | Qt::Key_1);
    return buttons.value(index);
}

// A closing popup menu leaves no window active, so activate the main window again first.
void tst_OutputPaneManager::focusElsewhere()
{
    QApplication::setActiveWindow(ICore::mainWindow());
    QVERIFY(QTest::qWaitForWindowActive(ICore::mainWindow()));
    m_elsewhere->setFocus();
    QTRY_VERIFY(m_elsewhere->hasFocus());
}

// Brings the splitter to a known 400 and 100 before each use, since its sizes survive from one
// test to the next.
void tst_OutputPaneManager::activateSplitterMode()
{
    ModeManager::activateMode(m_splitterMode->id());
    QCOMPARE(OutputPanePlaceHolder::getCurrent(), m_splitterPlaceHolder);
    m_splitter->show();
    // A hidden widget counts as 0 in QSplitter::sizes(), and an earlier test may have closed the
    // area in this mode, so the placeholder is shown before the sizes are set.
    m_splitterPlaceHolder->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_splitter));
    m_splitter->setSizes({ 400, 100 });
    QCOMPARE(m_splitter->sizes(), QList<int>({ 400, 100 }));
}

void tst_OutputPaneManager::buttonsCommandsAndKeys()
{
    const QList<OutputPaneToggleButton *> buttons
        = OutputPaneManager::instance()->paneButtonsWidget()->findChildren<OutputPaneToggleButton *>();
    // Ten numbered panes, the hidden one and "General Messages".
    QCOMPARE(buttons.size(), numberedPanes + 2);

    for (int number = 1; number <= numberedPanes; ++number) {
        TestOutputPane *p = pane(number);
        // Set-up asks a pane for its widget exactly once.
        QCOMPARE(p->paneWidgetCalls, 1);
        Command *cmd = paneCommand(p->paneTitle());
        QVERIFY2(cmd, qPrintable(p->paneTitle()));
        // Panes 2 and 3 are hidden by the settings.
        QCOMPARE(buttons.at(number - 1)->isHidden(), number == 2 || number == 3);
        QCOMPARE(buttons.at(number - 1)->toolTip(), QString()); // until the action changes
        if (number == 9) {
            // Alt+9 is the maximize command's.
            QCOMPARE(cmd->defaultKeySequence(), QKeySequence());
        } else {
            // For panes 1 to 8 this is the digit key. Pane 10 goes on counting past Qt::Key_9 and
            // lands on the next key code, Qt::Key_Colon.
            QCOMPARE(cmd->defaultKeySequence(), QKeySequence(Qt::ALT | (Qt::Key_0 + number)));
        }
    }
    QCOMPARE(paneCommand(paneTitle(1))->defaultKeySequence(), QKeySequence(QLatin1String("Alt+1")));
    QCOMPARE(paneCommand(paneTitle(10))->defaultKeySequence(), QKeySequence(Qt::ALT | Qt::Key_Colon));
    QCOMPARE(command("Coreplugin.OutputPane.minmax")->defaultKeySequence(),
        QKeySequence(QLatin1String("Alt+9")));
    QCOMPARE(command("Coreplugin.OutputPane.nextitem")->defaultKeySequence(),
        QKeySequence(QLatin1String("F6")));
    QCOMPARE(command("Coreplugin.OutputPane.previtem")->defaultKeySequence(),
        QKeySequence(QLatin1String("Shift+F6")));
    QCOMPARE(command("Coreplugin.OutputPane.clear")->defaultKeySequence(), QKeySequence());

    // The two panes of priority -1 come last; the hidden pane's button starts hidden.
    const QKeySequence hiddenKey = paneCommand(QLatin1String("Hidden Pane"))->defaultKeySequence();
    // Two panes share priority -1 and their order is left open, so the key of either of the last
    // two places is accepted.
    QVERIFY(hiddenKey == QKeySequence(Qt::ALT | (Qt::Key_1 + 10))
        || hiddenKey == QKeySequence(Qt::ALT | (Qt::Key_1 + 11)));
    QVERIFY(buttons.at(10)->isHidden() || buttons.at(11)->isHidden());
}

void tst_OutputPaneManager::hiddenButtonPaneStillWorks()
{
    // The command opens the pane although its button is hidden. settingsRestoreButtons(), which
    // runs later, finds the button still hidden, so opening a pane this way does not bring its
    // button back.
    paneCommand(QLatin1String("Hidden Pane"))->action()->trigger();
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QTRY_VERIFY(m_hidden->widget()->hasFocus());
    QCOMPARE(m_hidden->lastVisibility(), 1);
}

void tst_OutputPaneManager::menuEntries()
{
    ActionContainer *panes = ActionManager::actionContainer(Id("Veltranix.Menu.Window.Panes"));
    QVERIFY(panes);
    QCOMPARE(panes->menu()->title(), QLatin1String("Output &Panes"));
    // The sub-menu sits in the Window menu.
    QVERIFY(ActionManager::actionContainer(Id("Veltranix.Menu.Window"))
                ->menu()->actions().contains(panes->menu()->menuAction()));

    // Hidden buttons do not shorten the menu: Pane 2 and Pane 3 are expected here too.
    const QStringList entries = entriesOf(panes->menu());
    QStringList expected({ "Clear", "Previous Item", "Next Item", "Maximize Output Pane", "--" });
    for (int number = 1; number <= numberedPanes; ++number)
        expected.append(paneTitle(number));
    // Five fixed entries and ten numbered panes make 15. The remaining two are sorted before
    // comparing, because their equal priority leaves their order open.
    QCOMPARE(entries.mid(0, expected.size()), expected);
    QStringList last = entries.mid(expected.size());
    last.sort();
    QCOMPARE(last, QStringList({ "General Messages", "Hidden Pane" }));
}

void tst_OutputPaneManager::settingsRestoreButtons()
{
    QVERIFY(!buttonOf(pane(1))->isHidden()); // not in the settings: by priority
    QVERIFY(buttonOf(pane(2))->isHidden());  // the later entry wins
    QVERIFY(buttonOf(pane(3))->isHidden());  // no "visible" reads false
    QVERIFY(buttonOf(m_hidden)->isHidden());
    const QList<OutputPaneToggleButton *> buttons
        = OutputPaneManager::instance()->paneButtonsWidget()->findChildren<OutputPaneToggleButton *>();
    // "General Messages" has priority -1, yet the settings show its button.
    int visibleLast = 0;
    for (int i = numberedPanes; i < buttons.size(); ++i)
        visibleLast += buttons.at(i)->isHidden() ? 0 : 1;
    // The last two buttons are those of "General Messages" and the hidden pane, and only the first
    // is switched on by the settings.
    QCOMPARE(visibleLast, 1);
}

void tst_OutputPaneManager::settingsAreSaved()
{
    // The values are read back right after the signal, so this also requires that they are written
    // before emit returns.
    emit ICore::instance()->saveSettingsRequested();
    QSettings *settings = ICore::settings();
    QMap<QString, bool> saved;
    QStringList order;
    const int count = settings->beginReadArray(QLatin1String("OutputPaneVisibility"));
    for (int i = 0; i < count; ++i) {
        settings->setArrayIndex(i);
        const QString id = settings->value(QLatin1String("id")).toString();
        order.append(id);
        saved.insert(id, settings->value(QLatin1String("visible")).toBool());
    }
    settings->endArray();

    // Each pane is saved once: the doubled entry for Pane2 has become one, and "Gone" is dropped
    // because no such pane exists.
    QCOMPARE(count, numberedPanes + 2);
    QCOMPARE(order.first(), QLatin1String("Veltranix.Pane.Pane1"));
    QCOMPARE(order.at(9), QLatin1String("Veltranix.Pane.Pane10"));
    QVERIFY(!order.contains(QLatin1String("Veltranix.Pane.Gone")));
    QCOMPARE(saved.value(QLatin1String("Veltranix.Pane.Pane1")), true);
    QCOMPARE(saved.value(QLatin1String("Veltranix.Pane.Pane2")), false);
    QCOMPARE(saved.value(QLatin1String("Veltranix.Pane.GeneralMessages")), true);
    QCOMPARE(saved.value(QLatin1String("Veltranix.Pane.HiddenPane")), false);
}

void tst_OutputPaneManager::clickTogglesAndFocuses()
{
    OutputPaneToggleButton *button = buttonOf(pane(1));
    // The status bar lays the buttons out once the event loop runs.
    QTRY_VERIFY(button->isVisible() && button->width() > 0);
    // Moves the focus away first, so that the focus check after the click proves that the click
    // moved it.
    focusElsewhere();

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(button->isChecked());
    QTRY_VERIFY(pane(1)->widget()->hasFocus());

    // Clicking the open, current pane's button closes the output area ...
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(!button->isChecked());
    QCOMPARE(pane(1)->lastVisibility(), 0);

    // ... and again opens it with the pane focused.
    focusElsewhere();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QTRY_VERIFY(pane(1)->widget()->hasFocus());

    // Another pane's button switches pages; the first button is unchecked.
    QTest::mouseClick(buttonOf(pane(4)), Qt::LeftButton);
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(buttonOf(pane(4))->isChecked());
    QVERIFY(!button->isChecked());
    // The area stayed open, but pane 1 is told that it is hidden, because its page is no longer
    // the one shown.
    QCOMPARE(pane(1)->lastVisibility(), 0);
}

// Uses Pane 3, whose button is hidden, so the key is shown to work without a visible button.
void tst_OutputPaneManager::shortcutFocusesThenCloses()
{
    focusElsewhere();
    pressKeys(QKeySequence(QLatin1String("Alt+3")));
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QTRY_VERIFY(pane(3)->widget()->hasFocus());

    // Open and current but not focused: the key focuses it.
    focusElsewhere();
    // The key closes a pane only when it has the focus; here the area stays open and the focus
    // comes back. A click on the button closes the open pane without that step.
    pressKeys(QKeySequence(QLatin1String("Alt+3")));
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QTRY_VERIFY(pane(3)->widget()->hasFocus());

    // Focused: the key closes it.
    pressKeys(QKeySequence(QLatin1String("Alt+3")));
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());

    // A pane that cannot take the focus closes on the second press.
    pane(3)->canFocus = false;
    focusElsewhere();
    pressKeys(QKeySequence(QLatin1String("Alt+3")));
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(m_elsewhere->hasFocus());
    pressKeys(QKeySequence(QLatin1String("Alt+3")));
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());
}

void tst_OutputPaneManager::popupWithoutFocus()
{
    focusElsewhere();
    pane(5)->popup(false);
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(buttonOf(pane(5))->isChecked());
    QCOMPARE(pane(5)->lastVisibility(), 1);
    QVERIFY(m_elsewhere->hasFocus());

    // Called without arguments, popup() also moves the focus, even though the pane is already
    // open.
    pane(5)->popup();
    QTRY_VERIFY(pane(5)->widget()->hasFocus());
}

void tst_OutputPaneManager::popupFromModeWithoutPlaceholder()
{
    ModeManager::activateMode(m_noOutputMode->id());
    QVERIFY(!OutputPanePlaceHolder::getCurrent());
    // With no placeholder to show the area in, the request switches to Edit mode and opens the
    // pane there.
    pane(6)->popup(false);
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QCOMPARE(OutputPanePlaceHolder::getCurrent(), editPlaceHolder());
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(buttonOf(pane(6))->isChecked());
}

void tst_OutputPaneManager::paneRequests()
{
    TestOutputPane *p = pane(7);
    p->toggle(false);
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(buttonOf(p)->isChecked());
    p->toggle();
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());

    p->popup(false);
    p->hide();
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());
    QCOMPARE(p->lastVisibility(), 0);

    // Flashing and badges reach the pane's own button.
    OutputPaneToggleButton *button = buttonOf(pane(8));
    // The area is closed at this point, so pane 8 flashes unseen; opening the pane is what ends
    // the flashing.
    pane(8)->flash();
    QVERIFY(button->isFlashing());
    pane(8)->setIconBadgeNumber(5);
    QCOMPARE(button->badgeLabel()->text(), QLatin1String("5"));
    pane(8)->popup(false);
    QVERIFY(!button->isFlashing());
    // Zero removes the badge text altogether instead of showing "0".
    pane(8)->setIconBadgeNumber(0);
    QVERIFY(button->badgeLabel()->text().isNull());

    // The clear command clears the current pane only.
    const int before = pane(8)->clearCalls;
    command("Coreplugin.OutputPane.clear")->action()->trigger();
    QCOMPARE(pane(8)->clearCalls, before + 1);
    // Pane 7 was the current pane earlier in this test. Its count is still 0 because no test
    // before this one triggers the clear command.
    QCOMPARE(p->clearCalls, 0);
}

void tst_OutputPaneManager::nextAndPreviousWhileClosed()
{
    TestOutputPane *p = pane(2);
    p->navigation = true;
    // The actions follow the current pane. Pane 2 supports navigation but has no next or previous
    // item yet, so both are off.
    p->popup(false);
    QAction *next = command("Coreplugin.OutputPane.nextitem")->action();
    QAction *previous = command("Coreplugin.OutputPane.previtem")->action();
    QVERIFY(!next->isEnabled());
    QVERIFY(!previous->isEnabled());

    p->hasNext = true;
    // Setting the flag alone changes nothing outside the pane; the actions are updated when the
    // pane reports the change.
    p->navigateStateChanged();
    QVERIFY(next->isEnabled());
    QVERIFY(!previous->isEnabled());
    // Another pane's news does not touch the actions.
    pane(1)->navigateStateChanged();
    QVERIFY(next->isEnabled());

    OutputPaneManager::instance()->slotHide();
    // Pane 2 stays the current pane while the area is closed, so the step reaches it, and the area
    // is not opened for it.
    next->trigger();
    QCOMPARE(p->nextCalls, 1);
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());

    p->hasPrevious = true;
    p->navigateStateChanged();
    previous->trigger();
    QCOMPARE(p->previousCalls, 1);
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());
    // init() does not reset these flags, so the test does, and reports it so that the actions are
    // switched off again.
    p->navigation = p->hasNext = p->hasPrevious = false;
    p->navigateStateChanged();
}

void tst_OutputPaneManager::maximizeAndRestore()
{
    activateSplitterMode();
    pane(1)->popup(false);
    QVERIFY(m_splitterPlaceHolder->isVisible());
    QAction *minMax = command("Coreplugin.OutputPane.minmax")->action();
    QVERIFY(minMax->isVisible());
    QCOMPARE(minMax->text(), QLatin1String("Maximize Output Pane"));

    minMax->trigger();
    QVERIFY(m_splitterPlaceHolder->isMaximized());
    // The upper part shrinks to 32 pixels and the output area gets the rest, 500 - 32 = 468.
    QCOMPARE(m_splitter->sizes(), QList<int>({ 32, 468 }));
    QCOMPARE(minMax->text(), QLatin1String("Minimize Output Pane"));

    minMax->trigger();
    QVERIFY(!m_splitterPlaceHolder->isMaximized());
    QCOMPARE(m_splitter->sizes(), QList<int>({ 400, 100 }));
    QCOMPARE(minMax->text(), QLatin1String("Maximize Output Pane"));

    // With the output area closed the command does nothing.
    OutputPaneManager::instance()->slotHide();
    minMax->trigger();
    QVERIFY(!m_splitterPlaceHolder->isMaximized());
}

void tst_OutputPaneManager::restoreAfterShrinkingKeepsSizes()
{
    activateSplitterMode();
    pane(1)->popup(false);
    QAction *minMax = command("Coreplugin.OutputPane.minmax")->action();
    minMax->trigger();
    // Made smaller than before maximizing (but not below the output area's minimum).
    m_splitter->setSizes({ 405, 95 });
    QCOMPARE(m_splitter->sizes(), QList<int>({ 405, 95 }));
    minMax->trigger();
    QVERIFY(!m_splitterPlaceHolder->isMaximized());
    QCOMPARE(m_splitter->sizes(), QList<int>({ 405, 95 }));
}

void tst_OutputPaneManager::ensureSizeHint()
{
    activateSplitterMode();
    const int minimum = OutputPaneManager::instance()->sizeHint().height();
    // The cases below need a hint above 100, so that the starting size is too small, and below
    // 500, so that it fits into the splitter.
    QVERIFY2(minimum > 100 && minimum < 500, qPrintable(QString::number(minimum)));

    // The second argument asks for at least the height of the size hint; the growth is taken from
    // the upper part.
    pane(1)->popup(false, true);
    QCOMPARE(m_splitter->sizes(), QList<int>({ 500 - minimum, minimum }));
    // Already large enough: nothing changes.
    m_splitter->setSizes({ 250, 250 });
    pane(1)->popup(false, true);
    QCOMPARE(m_splitter->sizes(), QList<int>({ 250, 250 }));
    // Without the request the size stays too.
    m_splitter->setSizes({ 400, 100 });
    pane(1)->popup(false);
    QCOMPARE(m_splitter->sizes(), QList<int>({ 400, 100 }));
}

void tst_OutputPaneManager::noSplitterHidesMinMax()
{
    ModeManager::activateMode(m_plainMode->id());
    QCOMPARE(OutputPanePlaceHolder::getCurrent(), m_plainPlaceHolder);
    QAction *minMax = command("Coreplugin.OutputPane.minmax")->action();
    QVERIFY(!minMax->isVisible());
    QVERIFY(!m_plainPlaceHolder->canMaximizeOrMinimize());

    // Run anyway, only the state and the text change.
    pane(1)->popup(false);
    QVERIFY(m_plainPlaceHolder->isVisible());
    const QSize size = m_plainPlaceHolder->size();
    OutputPaneManager::instance()->slotMinMax();
    QVERIFY(OutputPaneManager::instance()->isPaneMaximized());
    QCOMPARE(minMax->text(), QLatin1String("Minimize Output Pane"));
    QCOMPARE(m_plainPlaceHolder->size(), size);

    // The area is not restored here; if it is still maximized, the init() of the next test takes
    // care of it.
    ModeManager::activateMode(Id("Edit"));
    QVERIFY(minMax->isVisible());
}

void tst_OutputPaneManager::modesKeepTheirOpenState()
{
    OutputPaneManager *om = OutputPaneManager::instance();
    pane(1)->popup(false);
    QVERIFY(editPlaceHolder()->isAncestorOf(om));
    QVERIFY(buttonOf(pane(1))->isChecked());

    ModeManager::activateMode(m_plainMode->id());
    // An earlier test left this placeholder visible. It is hidden directly, not through the
    // manager, and the detour over the splitter mode makes the return a real mode change in which
    // the manager has to pick up that state.
    m_plainPlaceHolder->hide();
    ModeManager::activateMode(m_splitterMode->id());
    ModeManager::activateMode(m_plainMode->id());
    QVERIFY(m_plainPlaceHolder->isAncestorOf(om));
    QVERIFY(!editPlaceHolder()->isAncestorOf(om));
    QVERIFY(!OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(!buttonOf(pane(1))->isChecked());
    QCOMPARE(pane(1)->lastVisibility(), 0);

    ModeManager::activateMode(Id("Edit"));
    // There is one output area, and each mode change moves it into the placeholder of the new
    // mode. Edit was left open, so it opens again and the pane is told that it is visible.
    QVERIFY(editPlaceHolder()->isAncestorOf(om));
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(buttonOf(pane(1))->isChecked());
    QCOMPARE(pane(1)->lastVisibility(), 1);
}

void tst_OutputPaneManager::manageMenuHidesAndShowsButtons()
{
    OutputPaneToggleButton *button = buttonOf(pane(1));
    pane(1)->popup(false);
    QVERIFY(!button->isHidden());

    auto pickFirstEntry = [] {
        // Queued before the click, because the open menu keeps mouseClick() from returning. The
        // timer fires while the menu is up, and Down then Return choose its first entry, Pane 1.
        QTimer::singleShot(0, [] {
            QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->actions().first()->text(), paneTitle(1));
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    // The twelve pane buttons take layout positions 0 to 11, so item 12 is the widget that opens
    // the menu.
    QWidget *manage = OutputPaneManager::instance()->paneButtonsWidget()->layout()
                          ->itemAt(numberedPanes + 2)->widget();
    QVERIFY(manage);

    // Hiding the button of the open pane leaves the pane open but tells it it is hidden.
    pickFirstEntry();
    QTest::mouseClick(manage, Qt::LeftButton);
    QVERIFY(button->isHidden());
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    // Hiding the button is reported to the pane as 0 even though its page is still on screen, so
    // lastVisibility() and the state of the area can differ.
    QCOMPARE(pane(1)->lastVisibility(), 0);

    // Showing it again shows the pane, without focus.
    OutputPaneManager::instance()->slotHide();
    focusElsewhere();
    pickFirstEntry();
    QTest::mouseClick(manage, Qt::LeftButton);
    QVERIFY(!button->isHidden());
    QVERIFY(OutputPanePlaceHolder::isCurrentVisible());
    QVERIFY(button->isChecked());
    // The closed menu leaves the window inactive; its focus widget is still the other one.
    QCOMPARE(ICore::mainWindow()->focusWidget(), static_cast<QWidget *>(m_elsewhere));
}

void tst_OutputPaneManager::deletedPlaceholderReleasesTheArea()
{
    // A QPointer turns null when its object is deleted, so the check after the deletion can tell
    // whether the manager survived.
    QPointer<OutputPaneManager> om = OutputPaneManager::instance();
    TestMode mode;
    mode.setId(Id("Test.ShortLivedMode"));
    auto splitter = new MiniSplitter(mode.widget());
    auto placeHolder = new OutputPanePlaceHolder(&mode, splitter);
    Modulix::PluginManager::addObject(&mode);
    ModeManager::activateMode(mode.id());
    QCOMPARE(OutputPanePlaceHolder::getCurrent(), placeHolder);
    QVERIFY(placeHolder->isAncestorOf(om));

    // Deletes the placeholder as a child of the splitter. The manager is inside the placeholder at
    // this moment and would be deleted along with it by Qt's parent ownership, unless the
    // placeholder lets go of it first.
    delete splitter;
    QVERIFY(om);
    QVERIFY(!om->parent());
    QVERIFY(!OutputPanePlaceHolder::getCurrent());
    ModeManager::activateMode(Id("Edit"));
    // The mode lives on the stack, so it has to leave the pool before this function returns, and
    // Edit is activated first so that it is not the current mode when it goes.
    Modulix::PluginManager::removeObject(&mode);
    QVERIFY(editPlaceHolder()->isAncestorOf(om));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_OutputPaneManager)

#include "tst_outputpanemanager.moc"
