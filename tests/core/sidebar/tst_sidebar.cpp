// The generic side bar that other plugins build from a fixed set of items: which items each
// combo box offers, splitting and closing, the owner's settings group, and the rule that an
// item's one widget is shown in one side bar widget at a time.

#include <core/sidebar.h>
#include <core/sidebarwidget.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::SideBarWidget;

namespace {

// Wraps a fresh QLineEdit as the item's widget, so a test can check parent, focus and deletion of
// a real widget. An item named without buttons contributes nothing to the tool bar.
class TestItem : public SideBarItem
{
public:
    TestItem(const QString &id, const QString &title, QStringList buttons = QStringList())
        : SideBarItem(new QLineEdit, id)
        , m_buttons(buttons)
    {
        // The window title is the single place the title is set, and it is the text the tests
        // later expect in combo boxes and from availableItemTitles().
        widget()->setWindowTitle(title);
    }
    // Makes new buttons on each call and keeps no pointer to them, so the caller has to dispose of
    // them; choosingAnotherItem() checks that this happens. The object name lets a test recognise
    // a button.
    QList<QToolButton *> createToolBarWidgets() override
    {
        QList<QToolButton *> result;
        for (const QString &name : qAsConst(m_buttons)) {
            auto b = new QToolButton;
            b->setObjectName(name);
            result.append(b);
        }
        return result;
    }

private:
    QStringList m_buttons;
};

// Returns the texts in combo box order, so comparing the result checks the sorting as well as the
// contents.
QStringList entries(SideBarWidget *w)
{
    QStringList result;
    for (int i = 0; i < w->comboBox()->count(); ++i)
        result.append(w->comboBox()->itemText(i));
    return result;
}

// Ids from the first side bar widget to the last. A widget that shows no item contributes an empty
// string, so the length is still the number of widgets.
QStringList shownIds(SideBar &bar)
{
    QStringList ids;
    for (SideBarWidget *w : bar.sideBarWidgets())
        ids.append(w->selectedItemId());
    return ids;
}

// Three items whose ids and titles sort differently.
struct Fixture
{
    // The defaults are indexes into items: { 2, 0 } means b.types, then c.outline. That is neither
    // list order nor title order, so a test can tell that the given order was kept.
    Fixture(QList<int> defaults = { 2, 0 })
    {
        items = { new TestItem(QLatin1String("c.outline"), QLatin1String("Outline"), { "sort" }),
            new TestItem(QLatin1String("a.bookmarks"), QLatin1String("Bookmarks")),
            new TestItem(QLatin1String("b.types"), QLatin1String("Types")) };
        QList<SideBarItem *> defaultVisible;
        for (int i : defaults)
            defaultVisible.append(items.at(i));
        bar.reset(new SideBar(items, defaultVisible));
    }

    // Plain pointers that this struct never deletes: the side bar deletes its items when it is
    // destroyed, so they may be used only while bar lives.
    QList<SideBarItem *> items;
    std::unique_ptr<SideBar> bar;
};

} // namespace

// Qt Test runs the private slots in the order declared and calls a test once per row of the slot
// with the same name plus _data. Each test builds its own side bar, so the temporary directory is
// all they share.
class tst_SideBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    void readSettings_data();
    void readSettings();
    void longStoredListIsBounded();
    void saveSettings_data();
    void saveSettings();
    void comboBoxesOfferAvailableItemsAndTheirOwn();
    void choosingAnotherItem();
    void splitAndClose();
    void closeWhenEmpty_data();
    void closeWhenEmpty();
    void activateItem();
    void unavailableItemsNeverTakeAShownItem();
    void takingAndGivingBack();
    void toolTipWithoutCommandIsTheTitle();
    void destructionDeletesTheItems();

private:
    // Each test that needs settings uses its own file name here. The rows of a data-driven test
    // share one file, which is why those tests clear it before use.
    QTemporaryDir m_dir;
};

void tst_SideBar::initTestCase()
{
    // A failure here stops the whole run, since the settings files below need this directory.
    QVERIFY(m_dir.isValid());
}

void tst_SideBar::construction()
{
    QLineEdit stranger;
    // Lives on the stack and is named as a default but not as an item, so the side bar must not
    // delete it. Being declared before the bar, it also outlives it.
    TestItem foreign(QLatin1String("z.foreign"), QLatin1String("Foreign"));
    QList<SideBarItem *> items = { new TestItem(QLatin1String("b"), QLatin1String("Beta")),
        new TestItem(QLatin1String("a"), QLatin1String("Alpha")) };
    SideBar bar(items, { &foreign, items.at(0) });
    QCOMPARE(bar.orientation(), Qt::Vertical);
    // Before any item has been taken and given back, ids and titles come in the order of
    // construction: Beta before Alpha, not sorted.
    QCOMPARE(bar.availableItemIds(), QStringList({ "b", "a" }));
    QCOMPARE(bar.availableItemTitles(), QStringList({ "Beta", "Alpha" }));
    QVERIFY(bar.unavailableItemIds().isEmpty());
    QVERIFY(bar.sideBarWidgets().isEmpty());
    QCOMPARE(bar.idForTitle(QLatin1String("Alpha")), QLatin1String("a"));
    // An unknown title gives an empty string, not an error.
    QCOMPARE(bar.idForTitle(QLatin1String("Gamma")), QString());
    QVERIFY(!bar.closeWhenEmpty());

    // Only the default-visible items that are the side bar's own count.
    QSettings settings(m_dir.filePath(QLatin1String("construction.ini")), QSettings::IniFormat);
    // The file holds no views, so the defaults { foreign, b } are used. The foreign one is dropped
    // without leaving an empty widget in its place.
    bar.readSettings(&settings, QLatin1String("Owner"));
    QCOMPARE(shownIds(bar), QStringList({ "b" }));
}

void tst_SideBar::readSettings_data()
{
    // The keys of stored are full paths with the group, such as "Owner/Views", and are written to
    // the settings as they stand.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("visible");

    QTest::newRow("nothing stored: the defaults in their order")
        << QVariantMap() << QStringList({ "b.types", "c.outline" }) << true;
    // A stored empty list is not the same as a missing key: the defaults are not used, and one
    // widget appears with Bookmarks, the first of Bookmarks, Outline and Types.
    QTest::newRow("empty list: the first title")
        << QVariantMap({ { "Owner/Views", QStringList() } }) << QStringList({ "a.bookmarks" })
        << true;
    QTest::newRow("stored views")
        << QVariantMap({ { "Owner/Views", QStringList({ "a.bookmarks", "b.types" }) },
               { "Owner/Visible", false } })
        << QStringList({ "a.bookmarks", "b.types" }) << false;
    // The unknown id still produces a side bar widget, but one with no item selected, hence one
    // empty id rather than an empty list.
    QTest::newRow("unknown view shows nothing")
        << QVariantMap({ { "Owner/Views", QStringList({ "gone" }) } }) << QStringList({ "" })
        << true;
}

void tst_SideBar::readSettings()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, shown);
    QFETCH(bool, visible);

    Fixture f;
    QSettings settings(m_dir.filePath(QLatin1String("read.ini")), QSettings::IniFormat);
    settings.clear();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings.setValue(it.key(), it.value());
    // Differs from the width of 100 set below, so the size check can tell that the stored width
    // was applied while the height of 300 stayed.
    settings.setValue(QLatin1String("Owner/Width"), 234);

    f.bar->resize(100, 300);
    // Shown before reading, so that a stored "Visible" of false has something to hide. Rows
    // without that key expect the bar to remain visible.
    f.bar->show();
    f.bar->readSettings(&settings, QLatin1String("Owner"));
    QCOMPARE(shownIds(*f.bar), shown);
    QCOMPARE(f.bar->isVisible(), visible);
    QCOMPARE(f.bar->size(), QSize(234, 300));

    // A second read replaces the side bar widgets; the items are free again.
    settings.remove(QLatin1String("Owner"));
    // With the group gone this read falls back to the defaults. In the "stored views" row b.types
    // was on show already, so it can appear again only if the first read's widgets gave their
    // items back.
    f.bar->readSettings(&settings, QLatin1String("Owner"));
    QCOMPARE(shownIds(*f.bar), QStringList({ "b.types", "c.outline" }));
    QCOMPARE(f.bar->availableItemIds(), QStringList({ "a.bookmarks" }));
}

// A list longer than any side bar shows (an edited or damaged file) gives its first widgets at
// once instead of one widget per entry.
void tst_SideBar::longStoredListIsBounded()
{
    Fixture f;
    QSettings settings(m_dir.filePath(QLatin1String("long.ini")), QSettings::IniFormat);
    settings.clear();
    QStringList views({ "b.types", "a.bookmarks" });
    // Together with the two real ids this makes 20002 entries.
    for (int i = 0; i < 20000; ++i)
        views << QStringLiteral("gone");
    settings.setValue(QLatin1String("Owner/Views"), views);
    f.bar->resize(100, 300);
    f.bar->show();
    QElapsedTimer timer;
    timer.start();
    f.bar->readSettings(&settings, QLatin1String("Owner"));
    const QStringList shown = shownIds(*f.bar);
    // More than two shows that unknown entries still get widgets; the upper limit shows that the
    // list is cut off.
    QVERIFY2(shown.size() > 2 && shown.size() <= 64, qPrintable(QString::number(shown.size())));
    QCOMPARE(shown.mid(0, 3), QStringList({ "b.types", "a.bookmarks", "" }));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void tst_SideBar::saveSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("views");
    QTest::addColumn<QStringList>("saved");

    QTest::newRow("shown items") << "Owner" << QStringList({ "c.outline", "a.bookmarks" })
                                 << QStringList({ "c.outline", "a.bookmarks" });
    // The one widget shows no item and so has no id to store; a.bookmarks is written in place of
    // an empty list.
    QTest::newRow("nothing shown: the smallest id")
        << "Owner" << QStringList({ "gone" }) << QStringList({ "a.bookmarks" });
    // With an empty name the keys stand at the top level, as "Views" and not "/Views".
    QTest::newRow("no group prefix") << "" << QStringList({ "b.types" })
                                     << QStringList({ "b.types" });
}

void tst_SideBar::saveSettings()
{
    QFETCH(QString, name);
    QFETCH(QStringList, views);
    QFETCH(QStringList, saved);

    Fixture f;
    const QString prefix = name.isEmpty() ? QString() : name + QLatin1Char('/');
    QSettings settings(m_dir.filePath(QLatin1String("save.ini")), QSettings::IniFormat);
    settings.clear();
    settings.setValue(prefix + QLatin1String("Views"), views);
    f.bar->readSettings(&settings, name);
    f.bar->resize(210, 300);
    f.bar->hide();
    // Cleared after reading, so every value found below was written by saveSettings() and is not
    // left over from the input.
    settings.clear();

    f.bar->saveSettings(&settings, name);
    QCOMPARE(settings.value(prefix + QLatin1String("Views")).toStringList(), saved);
    // Written as visible even while hidden.
    QCOMPARE(settings.value(prefix + QLatin1String("Visible")).toBool(), true);
    QCOMPARE(settings.value(prefix + QLatin1String("Width")).toInt(), 210);
    QCOMPARE(settings.value(prefix + QLatin1String("VerticalPosition")).toByteArray(),
        f.bar->saveState());
}

void tst_SideBar::comboBoxesOfferAvailableItemsAndTheirOwn()
{
    Fixture f;
    SideBarWidget *first = f.bar->insertSideBarWidget(0, QLatin1String("a.bookmarks"));
    SideBarWidget *second = f.bar->insertSideBarWidget(1, QLatin1String("b.types"));
    // Each box lists the free items plus its own, sorted by title. Outline is free and appears in
    // both; Types is on show in the second widget, so the first does not offer it.
    QCOMPARE(entries(first), QStringList({ "Bookmarks", "Outline" }));
    QCOMPARE(entries(second), QStringList({ "Outline", "Types" }));
    QCOMPARE(first->selectedItemTitle(), QLatin1String("Bookmarks"));
    // The entry's data carries the item id, so the id can be found without going through the
    // title. Index 1 is Outline.
    QCOMPARE(first->comboBox()->itemData(1).toString(), QLatin1String("c.outline"));
    // Splitting needs a free item for the new widget, and Outline is still free.
    QVERIFY(first->splitAction()->isEnabled());
    QVERIFY(second->splitAction()->isEnabled());

    // Two items for two side bar widgets: nothing to choose, nothing to split.
    QList<SideBarItem *> items = { new TestItem(QLatin1String("x"), QLatin1String("X")),
        new TestItem(QLatin1String("y"), QLatin1String("Y")) };
    SideBar pair(items, items);
    QSettings settings(m_dir.filePath(QLatin1String("pair.ini")), QSettings::IniFormat);
    // The file is empty, so both items are shown as defaults and none is left over.
    pair.readSettings(&settings, QString());
    for (SideBarWidget *w : pair.sideBarWidgets()) {
        QCOMPARE(entries(w).size(), 1);
        QVERIFY(!w->splitAction()->isEnabled());
    }
}

void tst_SideBar::choosingAnotherItem()
{
    Fixture f;
    SideBarWidget *first = f.bar->insertSideBarWidget(0, QLatin1String("c.outline"));
    SideBarWidget *second = f.bar->insertSideBarWidget(1, QLatin1String("b.types"));
    QList<QAction *> actions = first->toolBar()->actions();
    // Combo box, spacer, the item's button, split, close.
    QCOMPARE(actions.size(), 5);
    // A QPointer turns null when the button is deleted, which is how the check further down sees
    // that it is gone.
    QPointer<QWidget> sortButton = first->toolBar()->widgetForAction(actions.at(2));
    QCOMPARE(sortButton->objectName(), QLatin1String("sort"));
    QCOMPARE(actions.at(3), first->splitAction());
    QWidget *outline = f.items.at(0)->widget();
    QVERIFY(first->isAncestorOf(outline));

    QSignalSpy changed(first, &SideBarWidget::currentWidgetChanged);
    // Changing the index from code takes the same path as a user's choice, and must report the
    // switch exactly once.
    first->comboBox()->setCurrentIndex(first->comboBox()->findText(QLatin1String("Bookmarks")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(first->selectedItemId(), QLatin1String("a.bookmarks"));
    QVERIFY(first->isAncestorOf(f.items.at(1)->widget()));
    // The previous item is given back, without a parent, with its buttons gone.
    QVERIFY(!outline->parent());
    QVERIFY(outline->isHidden());
    QVERIFY(!sortButton);
    // Five actions less the sort button; Bookmarks brings no buttons of its own.
    QCOMPARE(first->toolBar()->actions().size(), 4);
    // And every combo box offers it again.
    QCOMPARE(entries(second), QStringList({ "Outline", "Types" }));
    QCOMPARE(entries(first), QStringList({ "Bookmarks", "Outline" }));
}

void tst_SideBar::splitAndClose()
{
    Fixture f;
    SideBarWidget *first = f.bar->insertSideBarWidget(0, QLatin1String("b.types"));
    first->splitAction()->trigger();
    QCOMPARE(f.bar->sideBarWidgets().size(), 2);
    // The new one below shows the available item whose title sorts first.
    QCOMPARE(shownIds(*f.bar), QStringList({ "b.types", "a.bookmarks" }));
    QCOMPARE(f.bar->indexOf(f.bar->sideBarWidgets().at(1)), 1);

    QPointer<SideBarWidget> second = f.bar->sideBarWidgets().at(1);
    QList<QAction *> actions = second->toolBar()->actions();
    actions.last()->trigger(); // close
    QCOMPARE(f.bar->sideBarWidgets().size(), 1);
    QVERIFY(f.bar->availableItemIds().contains(QLatin1String("a.bookmarks")));
    // The side bar drops the widget from its list at once, but the object itself may be deleted
    // later from the event loop, so this check waits.
    QTRY_VERIFY(!second);
    QCOMPARE(entries(first), QStringList({ "Bookmarks", "Outline", "Types" }));
}

void tst_SideBar::closeWhenEmpty_data()
{
    QTest::addColumn<bool>("closeWhenEmpty");
    QTest::newRow("stays") << false;
    QTest::newRow("closes") << true;
}

// The last side bar widget is never removed. Closing it hides the bar and emits sideBarClosed if
// the flag is set, and otherwise changes nothing; in both rows the same widget stays in the list.
void tst_SideBar::closeWhenEmpty()
{
    QFETCH(bool, closeWhenEmpty);
    Fixture f;
    f.bar->setCloseWhenEmpty(closeWhenEmpty);
    f.bar->show();
    SideBarWidget *only = f.bar->insertSideBarWidget(0, QLatin1String("b.types"));
    QSignalSpy closed(f.bar.get(), &SideBar::sideBarClosed);
    only->toolBar()->actions().last()->trigger();
    QCOMPARE(closed.count(), closeWhenEmpty ? 1 : 0);
    QCOMPARE(f.bar->isVisible(), !closeWhenEmpty);
    QCOMPARE(f.bar->sideBarWidgets(), QList<SideBarWidget *>({ only }));
}

void tst_SideBar::activateItem()
{
    Fixture f;
    f.bar->resize(200, 300);
    f.bar->show();
    // A widget reports focus only in an active window, so the bar has to be on screen and
    // activated before the focus checks can pass.
    QVERIFY(QTest::qWaitForWindowExposed(f.bar.get()));
    QApplication::setActiveWindow(f.bar.get());
    f.bar->insertSideBarWidget(0, QLatin1String("b.types"));
    f.bar->insertSideBarWidget(1, QLatin1String("c.outline"));

    // On show: only the focus moves.
    f.bar->activateItem(f.items.at(0));
    QCOMPARE(shownIds(*f.bar), QStringList({ "b.types", "c.outline" }));
    QTRY_VERIFY(f.items.at(0)->widget()->hasFocus());

    // Not on show: the first side bar widget switches to it.
    f.bar->activateItem(f.items.at(1));
    QCOMPARE(shownIds(*f.bar), QStringList({ "a.bookmarks", "c.outline" }));
    QTRY_VERIFY(f.items.at(1)->widget()->hasFocus());
    // The switch freed b.types, so the other widget offers Types again next to its own Outline.
    QCOMPARE(entries(f.bar->sideBarWidgets().at(1)), QStringList({ "Outline", "Types" }));

    // Not one of the side bar's items: nothing happens.
    TestItem foreign(QLatin1String("z"), QLatin1String("Z"));
    f.bar->activateItem(&foreign);
    QCOMPARE(shownIds(*f.bar), QStringList({ "a.bookmarks", "c.outline" }));
}

void tst_SideBar::unavailableItemsNeverTakeAShownItem()
{
    Fixture f;
    SideBarWidget *first = f.bar->insertSideBarWidget(0, QLatin1String("a.bookmarks"));
    SideBarWidget *second = f.bar->insertSideBarWidget(1, QLatin1String("b.types"));

    // The owner hides the outline: nobody offers it.
    f.bar->setUnavailableItemIds({ QLatin1String("c.outline") });
    // Outline was the last free item, so the first widget is left with its own entry and cannot be
    // split.
    QCOMPARE(entries(first), QStringList({ "Bookmarks" }));
    QVERIFY(!first->splitAction()->isEnabled());

    // Lifting the owner's list brings the outline back, but the items on show stay taken.
    f.bar->setUnavailableItemIds(QStringList());
    QCOMPARE(f.bar->availableItemIds(), QStringList({ "c.outline" }));
    // Items on show count as unavailable even though the owner's list is now empty.
    QCOMPARE(f.bar->unavailableItemIds(), QStringList({ "a.bookmarks", "b.types" }));
    QCOMPARE(entries(first), QStringList({ "Bookmarks", "Outline" }));
    QCOMPARE(entries(second), QStringList({ "Outline", "Types" }));

    // So a split cannot take the widget of an item on show away from its side bar widget.
    first->splitAction()->trigger();
    // The new widget goes directly below the one that was split, so b.types moves from position 1
    // to 2.
    QCOMPARE(shownIds(*f.bar), QStringList({ "a.bookmarks", "c.outline", "b.types" }));
    // A QWidget has one parent at a time, so showing an item in a second side bar widget would
    // pull it out of the first.
    QVERIFY(first->isAncestorOf(f.items.at(1)->widget()));
    QVERIFY(second->isAncestorOf(f.items.at(2)->widget()));
}

void tst_SideBar::takingAndGivingBack()
{
    Fixture f;
    QSignalSpy changed(f.bar.get(), &SideBar::availableItemsChanged);
    // An unknown id gives null and, as nothing was taken, no signal.
    QVERIFY(!f.bar->item(QLatin1String("nothing")));
    QCOMPARE(changed.count(), 0);

    SideBarItem *types = f.bar->item(QLatin1String("b.types"));
    QCOMPARE(types, f.items.at(2));
    QCOMPARE(changed.count(), 1);
    // The remaining ids keep their construction order; giving an item back sorts the list by
    // title, as checked below.
    QCOMPARE(f.bar->availableItemIds(), QStringList({ "c.outline", "a.bookmarks" }));
    QCOMPARE(f.bar->unavailableItemIds(), QStringList({ "b.types" }));
    // Taken twice: still listed once as unavailable.
    f.bar->item(QLatin1String("b.types"));
    QCOMPARE(f.bar->unavailableItemIds(), QStringList({ "b.types" }));

    f.bar->makeItemAvailable(types);
    QCOMPARE(f.bar->availableItemTitles(), QStringList({ "Bookmarks", "Outline", "Types" }));
    QVERIFY(f.bar->unavailableItemIds().isEmpty());
    // Compared with a recorded count, so the test does not depend on how many signals the calls
    // above sent.
    const int before = changed.count();
    TestItem foreign(QLatin1String("z"), QLatin1String("Z"));
    f.bar->makeItemAvailable(&foreign);
    QCOMPARE(changed.count(), before);
}

void tst_SideBar::toolTipWithoutCommandIsTheTitle()
{
    Fixture f;
    SideBarWidget *w = f.bar->insertSideBarWidget(0, QLatin1String("b.types"));
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    // Sent directly, so no hovering or delay is needed. The event stays on the stack because
    // sendEvent() does not take ownership.
    QApplication::sendEvent(w->comboBox(), &event);
    QCOMPARE(w->comboBox()->toolTip(), QLatin1String("Types"));
}

void tst_SideBar::destructionDeletesTheItems()
{
    auto item = new TestItem(QLatin1String("a"), QLatin1String("A"));
    QPointer<SideBarItem> guard = item;
    QPointer<QWidget> widget = item->widget();
    {
        SideBar bar({ item }, { item });
        // Puts the item's widget inside the bar, so the destructor is tested with an item on show.
        bar.insertSideBarWidget(0, QLatin1String("a"));
    }
    QVERIFY(!guard);
    QVERIFY(!widget);

    // An item its owner deleted first is skipped.
    auto gone = new TestItem(QLatin1String("g"), QLatin1String("G"));
    auto stays = new TestItem(QLatin1String("s"), QLatin1String("S"));
    QPointer<SideBarItem> staysGuard = stays;
    {
        SideBar bar({ gone, stays }, {});
        // Leaves the bar with an item that no longer exists. Its destructor must not delete that
        // one a second time, yet must still go on to delete the other.
        delete gone;
    }
    QVERIFY(!staysGuard);
}

// Creates the QApplication that the widgets need before any test runs. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_SideBar)

#include "tst_sidebar.moc"
