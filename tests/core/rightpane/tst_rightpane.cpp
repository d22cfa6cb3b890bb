// The right pane, which follows the current mode with its shown flag and width, and the find
// tool bar spots that other plugins fill. The core creates process-wide singletons, so this
// suite has its own executable.

#include <core/findplaceholder.h>
#include <core/icore.h>
#include <core/minisplitter.h>
#include <core/modemanager.h>
#include <core/outputpanemanager.h>
#include <core/rightpane.h>
#include <corestarter.h>
#include <coretestdoubles.h>
#include <modulix/pluginmanager.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Core;
using TestKit::TestMode;

// The tests share one running core and one RightPaneWidget, so the current mode, the shown flag
// and the stored width carry over from test to test. init() resets just the mode; a test that
// depends on the flag or the width first loads its own settings into the pane.
class tst_RightPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void readSettings_data();
    void readSettings();
    void applyStoredSize_data();
    void applyStoredSize();
    void placeholderOutsideSplitterIsResized();
    void draggedWidthIsStoredAndSaved();
    void followsTheMode();
    void heldWidget();
    void deletedPlaceholderReleasesThePane();
    void findPlaceHolderInThePool();
    void findPlaceHolderReleasesItsWidget();

private:
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    // Owned here. The placeholders that applyStoredSize() and
    // placeholderOutsideSplitterIsResized() build for this mode go away with those tests, so
    // followsTheMode() can use it as the mode that has no right pane.
    TestMode *m_otherMode = nullptr;
    // Borrowed from the core and not deleted here.
    RightPanePlaceHolder *m_editPlaceHolder = nullptr;
};

void tst_RightPane::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    m_otherMode = new TestMode;
    // Goes into the pool between initialize() and finishStartup(), so the mode is already there
    // when startup completes.
    Modulix::PluginManager::addObject(m_otherMode);
    QVERIFY(m_core.finishStartup());
    // Relies on the Edit mode being the current one once startup is done; followsTheMode()
    // compares this pointer again after activating "Edit" by name.
    m_editPlaceHolder = RightPanePlaceHolder::current();
    QVERIFY(m_editPlaceHolder);
}

void tst_RightPane::cleanupTestCase()
{
    // Order matters: the mode leaves the pool first, then the core stops, and only then is the
    // mode deleted, so it is still a live object during the shutdown.
    Modulix::PluginManager::removeObject(m_otherMode);
    m_core.stop();
    delete m_otherMode;
}

void tst_RightPane::init()
{
    // Runs before each test and each data row, since a test may end, or fail, in another mode.
    ModeManager::activateMode(Id("Edit"));
}

void tst_RightPane::readSettings_data()
{
    // QVariant columns let an invalid value mean "key not stored", which differs from a stored
    // false or 0.
    QTest::addColumn<QVariant>("visible");
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("storedWidth");

    QTest::newRow("nothing stored") << QVariant() << QVariant() << false << 500;
    // A stored width of 0 counts as no width and gives the default of 500, while the visible flag
    // beside it is still honoured.
    QTest::newRow("width 0") << QVariant(true) << QVariant(0) << true << 500;
    QTest::newRow("stored") << QVariant(true) << QVariant(350) << true << 350;
    QTest::newRow("hidden") << QVariant(false) << QVariant(420) << false << 420;
}

void tst_RightPane::readSettings()
{
    QFETCH(QVariant, visible);
    QFETCH(QVariant, width);
    QFETCH(bool, shown);
    QFETCH(int, storedWidth);

    QSettings settings(m_dir.filePath(QLatin1String("read.ini")), QSettings::IniFormat);
    // The rows share one file, so keys left by the previous row have to go; otherwise "nothing
    // stored" could read old values.
    settings.clear();
    if (visible.isValid())
        settings.setValue(QLatin1String("RightPane/Visible"), visible);
    if (width.isValid())
        settings.setValue(QLatin1String("RightPane/Width"), width);

    RightPaneWidget *pane = RightPaneWidget::instance();
    pane->readSettings(&settings);
    QCOMPARE(pane->isShown(), shown);
    QCOMPARE(pane->storedWidth(), storedWidth);
    // isVisibleTo() asks whether the placeholder would show if its parent did, so the result does
    // not depend on the state of the main window.
    QCOMPARE(m_editPlaceHolder->isVisibleTo(m_editPlaceHolder->parentWidget()), shown);
}

void tst_RightPane::applyStoredSize_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");

    // The total stays the same and the other parts absorb the change. In "three parts" the sum is
    // 1200; 600 goes to the placeholder and the remaining 600 is split evenly, 300 to each of the
    // other two.
    QTest::newRow("narrower") << QList<int>({ 700, 300 }) << 500 << QList<int>({ 500, 500 });
    QTest::newRow("wider") << QList<int>({ 600, 600 }) << 400 << QList<int>({ 800, 400 });
    QTest::newRow("three parts")
        << QList<int>({ 400, 400, 400 }) << 600 << QList<int>({ 300, 300, 600 });
    QTest::newRow("width 0 is ignored") << QList<int>({ 700, 300 }) << 0 << QList<int>({ 700, 300 });
}

void tst_RightPane::applyStoredSize()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, width);
    QFETCH(QList<int>, expected);

    QSplitter splitter;
    // Handles would take pixels from the total, and the sizes could then not add up to the
    // splitter's width exactly.
    splitter.setHandleWidth(0);
    // Starts at 1 because the last size belongs to the placeholder: { 700, 300 } gives one plain
    // widget and then the placeholder.
    for (int i = 1; i < sizes.size(); ++i)
        splitter.addWidget(new QWidget);
    auto placeHolder = new RightPanePlaceHolder(m_otherMode);
    splitter.addWidget(placeHolder);
    int total = 0;
    for (int s : qAsConst(sizes))
        total += s;
    splitter.resize(total, 100);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    splitter.setSizes(sizes);
    // Confirms the starting layout, so that a mismatch further down can only come from
    // applyStoredSize().
    QCOMPARE(splitter.sizes(), sizes);

    placeHolder->applyStoredSize(width);
    QCOMPARE(splitter.sizes(), expected);
}

void tst_RightPane::placeholderOutsideSplitterIsResized()
{
    QWidget parent;
    auto placeHolder = new RightPanePlaceHolder(m_otherMode, &parent);
    placeHolder->resize(100, 80);
    // With no splitter around it the placeholder sets its own width, 100 to 260, and keeps its
    // height of 80.
    placeHolder->applyStoredSize(260);
    QCOMPARE(placeHolder->size(), QSize(260, 80));
}

void tst_RightPane::draggedWidthIsStoredAndSaved()
{
    RightPaneWidget *pane = RightPaneWidget::instance();
    QSettings settings(m_dir.filePath(QLatin1String("drag.ini")), QSettings::IniFormat);
    // Starts from a shown pane with a stored width of 500, so the 350 checked later must come from
    // the resize.
    settings.setValue(QLatin1String("RightPane/Width"), 500);
    settings.setValue(QLatin1String("RightPane/Visible"), true);
    pane->readSettings(&settings);
    QVERIFY(pane->isShown());

    // The user drags the splitter handle: the pane is resized.
    auto splitter = qobject_cast<QSplitter *>(m_editPlaceHolder->parentWidget());
    QVERIFY(splitter);
    QList<int> sizes = splitter->sizes();
    const int total = sizes.at(0) + sizes.at(1);
    // Stands in for the drag. The total is kept, so with 1000 pixels the parts become 650 and 350;
    // the placeholder is the second part.
    splitter->setSizes({ total - 350, 350 });
    // The new width may reach the pane only after layout events are processed, hence the retrying
    // comparison.
    QTRY_COMPARE(pane->width(), 350);
    QCOMPARE(pane->storedWidth(), 350);

    pane->saveSettings(&settings);
    QCOMPARE(settings.value(QLatin1String("RightPane/Width")).toInt(), 350);
    QCOMPARE(settings.value(QLatin1String("RightPane/Visible")).toBool(), true);
}

void tst_RightPane::followsTheMode()
{
    RightPaneWidget *pane = RightPaneWidget::instance();
    QSettings settings(m_dir.filePath(QLatin1String("mode.ini")), QSettings::IniFormat);
    settings.setValue(QLatin1String("RightPane/Width"), 300);
    settings.setValue(QLatin1String("RightPane/Visible"), true);
    pane->readSettings(&settings);
    QVERIFY(m_editPlaceHolder->isAncestorOf(pane));
    QTRY_COMPARE(m_editPlaceHolder->width(), 300);

    // A mode without a right pane shows none; the wish to show it stays.
    ModeManager::activateMode(m_otherMode->id());
    QVERIFY(!RightPanePlaceHolder::current());
    QVERIFY(!pane->parent());
    // isHidden() is about the widget itself, isShown() about the flag, so both can be true at the
    // same time.
    QVERIFY(pane->isHidden());
    QVERIFY(pane->isShown());
    pane->setShown(true); // no placeholder to show: only the flag

    // Back in the edit mode it is shown again, at the stored width.
    auto splitter = qobject_cast<QSplitter *>(m_editPlaceHolder->parentWidget());
    const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
    // The pane is outside the placeholder at this point, so these 100 pixels must not replace the
    // stored width. The 300 checked after the switch back proves that they did not.
    splitter->setSizes({ total - 100, 100 }); // something moved it meanwhile
    ModeManager::activateMode(Id("Edit"));
    QCOMPARE(RightPanePlaceHolder::current(), m_editPlaceHolder);
    QVERIFY(m_editPlaceHolder->isAncestorOf(pane));
    QVERIFY(m_editPlaceHolder->isVisible());
    QCOMPARE(splitter->sizes().at(1), 300);

    // Hidden in one mode, it stays hidden through a round trip.
    pane->setShown(false);
    ModeManager::activateMode(m_otherMode->id());
    ModeManager::activateMode(Id("Edit"));
    QVERIFY(!m_editPlaceHolder->isVisible());
    pane->setShown(true);
    QVERIFY(m_editPlaceHolder->isVisible());
}

void tst_RightPane::heldWidget()
{
    RightPaneWidget *pane = RightPaneWidget::instance();
    // A QPointer turns null when its widget is deleted, so checking it later shows whether the
    // pane deleted the widget or merely let go of it.
    QPointer<QLineEdit> first = new QLineEdit;
    pane->setWidget(first);
    QCOMPARE(first->parentWidget(), static_cast<QWidget *>(pane));
    // Focus given to the pane is passed on to the widget it holds.
    QCOMPARE(pane->focusProxy(), static_cast<QWidget *>(first));
    QVERIFY(!first->isHidden());

    // Lives on the stack, so the pane has to release it before this function returns; a parent
    // must not delete it.
    QLineEdit second;
    pane->setWidget(&second);
    QVERIFY(first);
    QVERIFY(!first->parent());
    QVERIFY(first->isHidden());

    // A null widget only takes the held one out; it is not deleted.
    pane->setWidget(nullptr);
    QVERIFY(!second.parent());
    QVERIFY(second.isHidden());
    // A released widget has no parent left to delete it, so that falls to the test.
    delete first.data();

    // A held widget deleted by its owner leaves nothing behind.
    auto third = new QLineEdit;
    pane->setWidget(third);
    delete third;
    // Would touch a deleted object if the pane still kept the pointer to the third widget.
    pane->clearWidget();
}

void tst_RightPane::deletedPlaceholderReleasesThePane()
{
    TestMode mode;
    mode.setId(Id("Test.ShortLivedMode"));
    // Created before the mode enters the pool, so the placeholder exists by the time the mode is
    // activated.
    auto placeHolder = new RightPanePlaceHolder(&mode, mode.widget());
    Modulix::PluginManager::addObject(&mode);
    ModeManager::activateMode(mode.id());
    QCOMPARE(RightPanePlaceHolder::current(), placeHolder);
    QVERIFY(placeHolder->isAncestorOf(RightPaneWidget::instance()));

    // The placeholder is current and contains the pane here. A QWidget deletes its children, so
    // the pane has to be taken out during destruction or the singleton would die with it.
    delete placeHolder;
    QVERIFY(RightPaneWidget::instance());
    QVERIFY(!RightPaneWidget::instance()->parent());
    QVERIFY(!RightPanePlaceHolder::current());
    // The mode is a local object, so it must stop being the current one and leave the pool before
    // it goes out of scope.
    ModeManager::activateMode(Id("Edit"));
    Modulix::PluginManager::removeObject(&mode);
}

void tst_RightPane::findPlaceHolderInThePool()
{
    // The output area has one, owned by the output pane manager.
    bool outputAreaHasOne = false;
    // Other placeholders may be in the pool too, so the search goes by owner and needs just one
    // match.
    for (FindToolBarPlaceHolder *ph : Modulix::PluginManager::getObjects<FindToolBarPlaceHolder>())
        outputAreaHasOne = outputAreaHasOne
            || ph->owner() == static_cast<QWidget *>(Internal::OutputPaneManager::instance());
    QVERIFY(outputAreaHasOne);

    QWidget owner;
    auto ph = new FindToolBarPlaceHolder(&owner, &owner);
    QCOMPARE(ph->owner(), &owner);
    QCOMPARE(ph->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    // Nothing here calls addObject(): the constructor registers the placeholder, and its
    // destructor takes it out again.
    QVERIFY(Modulix::PluginManager::allObjects().contains(ph));
    FindToolBarPlaceHolder::setCurrent(ph);
    QCOMPARE(FindToolBarPlaceHolder::getCurrent(), ph);
    // Deleted while current, so getCurrent() must fall back to null instead of returning a
    // dangling pointer.
    delete ph;
    QVERIFY(!Modulix::PluginManager::allObjects().contains(ph));
    QVERIFY(!FindToolBarPlaceHolder::getCurrent());
}

void tst_RightPane::findPlaceHolderReleasesItsWidget()
{
    QWidget owner;
    auto ph = new FindToolBarPlaceHolder(&owner, &owner);
    QPointer<QLineEdit> bar = new QLineEdit;
    ph->setWidget(bar);
    QCOMPARE(bar->parentWidget(), static_cast<QWidget *>(ph));
    QCOMPARE(ph->widget(), static_cast<QWidget *>(bar));

    // Placing the same widget again keeps it placed.
    ph->setWidget(bar);
    QCOMPARE(bar->parentWidget(), static_cast<QWidget *>(ph));

    // Deleting the placed widget leaves the spot empty.
    delete bar.data();
    QVERIFY(!ph->widget());

    // The spot going takes the widget out; the widget survives.
    bar = new QLineEdit;
    ph->setWidget(bar);
    // As a child the widget would normally be deleted along with its parent, so the placeholder
    // has to detach it first.
    delete ph;
    QVERIFY(bar);
    QVERIFY(!bar->parent());
    QVERIFY(bar->isHidden());
    delete bar.data();
}

// The tests create widgets, which need the QApplication that this main sets up.
QTEST_MAIN(tst_RightPane)

#include "tst_rightpane.moc"
