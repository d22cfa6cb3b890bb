/*
 * Checks an action that stands in for another, replaceable one. initialize() gives the proxy its
 * own presentation, setAction() picks the action whose state it mirrors and to which it forwards
 * triggering, and the attributes decide whether text and icon follow that action too. The later
 * tests switch between actions that look alike, or change the proxy behind its back, to show that
 * every re-targeting brings back the right presentation. Others count changed() signals or destroy
 * one side while the two are connected.
 */
#include <utils/proxyaction.h>

#include <QActionGroup>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest>

using namespace Utils;

// The class has no fields, so the tests share no state and each can run alone. Actions on the
// stack are declared before the proxy that refers to them, so the proxy is destroyed first.
class tst_ProxyAction : public QObject
{
    Q_OBJECT

private slots:
    void standsForNothingUntilGivenAnAction();
    void initializeTakesPresentation();
    void mirrorsEnabledAndVisible_data();
    void mirrorsEnabledAndVisible();
    void emitsChangedWhenActionChanges();
    void forwardsTriggering();
    void followsCheckState();
    void keepsCheckStateOfExclusiveGroup();
    void actionMayDeleteProxyWhenTriggered();
    void retargetingDropsOldAction();
    void destroyedActionLeavesProxyDisabled();
    void separator();
    void followsTextAndIconOnlyWhenAsked();
    void hideAttribute();
    void toolTipShowsShortcut();
    void retargetingRestoresChangedProxy_data();
    void retargetingRestoresChangedProxy();
    void retargetingRestoresWhatAReceiverChanged_data();
    void retargetingRestoresWhatAReceiverChanged();
    void followsLookalikeActions();
    void textChangeIsOneChange_data();
    void textChangeIsOneChange();
    void followsIconTextAndToolTipBackToTheText();
    void stringWithAppendedShortcut_data();
    void stringWithAppendedShortcut();
};

void tst_ProxyAction::standsForNothingUntilGivenAnAction()
{
    ProxyAction proxy;
    QVERIFY(!proxy.action());
    // Unlike a plain QAction, which starts enabled, a proxy without an action is disabled. It
    // stays visible unless the Hide attribute is set.
    QVERIFY(!proxy.isEnabled());
    QVERIFY(proxy.isVisible());
    QSignalSpy triggered(&proxy, &QAction::triggered);
    proxy.trigger(); // nothing to forward to; must not crash
}

void tst_ProxyAction::initializeTakesPresentation()
{
    QAction a(QStringLiteral("&Save"));
    QPixmap pm(8, 8);
    pm.fill(Qt::red);
    a.setIcon(QIcon(pm));
    ProxyAction proxy;
    proxy.initialize(&a);
    QCOMPARE(proxy.text(), QStringLiteral("&Save"));
    QVERIFY(!proxy.icon().isNull());
    // Presentation only: the proxy still stands for no action.
    QVERIFY(!proxy.action());
    QVERIFY(!proxy.isEnabled());
}

void tst_ProxyAction::mirrorsEnabledAndVisible_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::newRow("enabled, visible") << true << true;
    QTest::newRow("disabled, visible") << false << true;
    QTest::newRow("enabled, hidden") << true << false;
    QTest::newRow("disabled, hidden") << false << false;
}

void tst_ProxyAction::mirrorsEnabledAndVisible()
{
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QAction a(QStringLiteral("A"));
    a.setEnabled(enabled);
    a.setVisible(visible);
    ProxyAction proxy;
    proxy.setAction(&a);
    // A hidden QAction reports itself disabled; the proxy reports what the action reports.
    QCOMPARE(proxy.isEnabled(), enabled && visible);
    QCOMPARE(proxy.isVisible(), visible);

    // ... and keeps following later changes
    a.setEnabled(!enabled);
    a.setVisible(!visible);
    // Both flags were flipped, so only the row that began disabled and hidden ends up enabled.
    // There the action was enabled while still hidden, and that takes effect once it is shown.
    QCOMPARE(proxy.isEnabled(), !enabled && !visible);
    QCOMPARE(proxy.isVisible(), !visible);
}

void tst_ProxyAction::emitsChangedWhenActionChanges()
{
    QAction a(QStringLiteral("A"));
    ProxyAction proxy;
    proxy.setAction(&a);
    QSignalSpy changed(&proxy, &QAction::changed);
    a.setEnabled(false);
    // At least one signal is needed for menus and buttons to update; the exact number is left open
    // here, whereas textChangeIsOneChange() counts it.
    QVERIFY(changed.count() >= 1);
    QVERIFY(!proxy.isEnabled());
    proxy.setAction(nullptr);
    // Drops what the re-targeting itself emitted, so that the count below covers only the old
    // action's later change.
    changed.clear();
    a.setEnabled(true); // no longer followed
    QCOMPARE(changed.count(), 0);
    QVERIFY(!proxy.isEnabled());
}

void tst_ProxyAction::forwardsTriggering()
{
    QAction a(QStringLiteral("A"));
    QAction b(QStringLiteral("B"));
    QSignalSpy aSpy(&a, &QAction::triggered);
    QSignalSpy bSpy(&b, &QAction::triggered);
    ProxyAction proxy;
    proxy.setAction(&a);
    proxy.trigger();
    QCOMPARE(aSpy.count(), 1);
    proxy.setAction(&b);
    proxy.trigger();
    // Still 1: the second trigger reached b alone, so the link to the old action is gone.
    QCOMPARE(aSpy.count(), 1);
    QCOMPARE(bSpy.count(), 1);
}

void tst_ProxyAction::followsCheckState()
{
    QAction a(QStringLiteral("A"));
    a.setCheckable(true);
    ProxyAction proxy;
    proxy.setAction(&a);
    QVERIFY(proxy.isCheckable());
    QVERIFY(!proxy.isChecked());

    // QAction::trigger() flips a checkable action before it emits triggered(). Proxy and action
    // must both end up checked after one call; an extra flip on either side would leave them
    // apart.
    proxy.trigger(); // e.g. the user clicks the menu entry
    QVERIFY(a.isChecked());
    QVERIFY(proxy.isChecked());

    a.setChecked(false); // the owner changes the state
    QVERIFY(!proxy.isChecked());
}

void tst_ProxyAction::keepsCheckStateOfExclusiveGroup()
{
    QActionGroup group(nullptr);
    group.setExclusive(true);
    // A QActionGroup passed as parent takes the new action in as a member, so no addAction() is
    // needed.
    QAction a(QStringLiteral("A"), &group);
    a.setCheckable(true);
    QAction b(QStringLiteral("B"), &group);
    b.setCheckable(true);
    a.setChecked(true);
    ProxyAction proxy;
    proxy.setAction(&a);
    QVERIFY(proxy.isChecked());
    QSignalSpy triggered(&a, &QAction::triggered);
    proxy.trigger(); // the checked member of an exclusive group cannot be unchecked
    QCOMPARE(triggered.count(), 1);
    QVERIFY(a.isChecked());
    // The proxy is not a member of the group, so nothing in the group itself keeps it checked. It
    // has to show the state the action really has after the trigger.
    QVERIFY(proxy.isChecked());
}

// A command whose last action is unregistered from that action's own handler deletes its proxy
// while the proxy is still forwarding the trigger.
void tst_ProxyAction::actionMayDeleteProxyWhenTriggered()
{
    QAction a;
    a.setCheckable(true);
    // QPointer becomes null when the object is destroyed, which is how the check after the trigger
    // can tell that the proxy is gone.
    QPointer<ProxyAction> proxy = new ProxyAction;
    proxy->setAction(&a);
    int calls = 0;
    connect(&a, &QAction::triggered, this, [&] {
        ++calls;
        // This runs inside proxy->trigger(), so once the trigger is forwarded the proxy's code
        // must not touch its own members.
        delete proxy.data();
    });
    proxy->trigger();
    QCOMPARE(calls, 1);
    QVERIFY(!proxy);
    // The action was toggled before its handler ran, so its new state outlives the proxy.
    QVERIFY(a.isChecked());
}

void tst_ProxyAction::retargetingDropsOldAction()
{
    QAction a(QStringLiteral("A"));
    QAction b(QStringLiteral("B"));
    b.setEnabled(false);
    ProxyAction proxy;
    proxy.setAction(&a);
    proxy.setAction(&b);
    QCOMPARE(proxy.action(), &b);
    QVERIFY(!proxy.isEnabled());
    // Both actions now change in opposite directions. If the proxy still listened to a, it could
    // end up disabled.
    a.setEnabled(false);
    b.setEnabled(true);
    QVERIFY(proxy.isEnabled());
}

void tst_ProxyAction::destroyedActionLeavesProxyDisabled()
{
    auto a = new QAction(QStringLiteral("A"));
    ProxyAction proxy;
    proxy.setAction(a);
    QVERIFY(proxy.isEnabled());
    // The action goes away while it is the current one. The proxy must forget the pointer and
    // disable itself, or the trigger() below would reach a destroyed object.
    delete a;
    QVERIFY(!proxy.action());
    QVERIFY(!proxy.isEnabled());
    proxy.trigger();
}

void tst_ProxyAction::separator()
{
    QAction sep;
    sep.setSeparator(true);
    ProxyAction proxy;
    proxy.initialize(&sep);
    QVERIFY(proxy.isSeparator()); // also without a current action
    proxy.setAction(&sep);
    QVERIFY(proxy.isSeparator());

    QAction plain(QStringLiteral("Plain"));
    // The counterpart: an ordinary action taken over in the same two steps must not turn the proxy
    // into a separator.
    ProxyAction other;
    other.initialize(&plain);
    other.setAction(&plain);
    QVERIFY(!other.isSeparator());
}

void tst_ProxyAction::followsTextAndIconOnlyWhenAsked()
{
    QAction initial(QStringLiteral("Undo"));
    QAction current(QStringLiteral("Undo Typing"));
    QPixmap pm(8, 8);
    pm.fill(Qt::blue);
    current.setIcon(QIcon(pm));
    ProxyAction proxy;
    proxy.initialize(&initial);
    proxy.setAction(&current);
    // Without attributes, setAction() takes over state such as enabled and visible, but text and
    // icon stay those given by initialize().
    QCOMPARE(proxy.text(), QStringLiteral("Undo"));
    QVERIFY(proxy.icon().isNull());

    // The attribute works at once on the current action; no new setAction() is needed.
    proxy.setAttribute(ProxyAction::UpdateText);
    QCOMPARE(proxy.text(), QStringLiteral("Undo Typing"));
    current.setText(QStringLiteral("Undo Paste"));
    QCOMPARE(proxy.text(), QStringLiteral("Undo Paste"));
    // The two attributes are independent: the text follows by now, while the icon is still the
    // initial, empty one.
    QVERIFY(proxy.icon().isNull());

    proxy.setAttribute(ProxyAction::UpdateIcon);
    QVERIFY(!proxy.icon().isNull());

    proxy.setAction(nullptr); // back to the initial presentation
    QCOMPARE(proxy.text(), QStringLiteral("Undo"));
    QVERIFY(proxy.icon().isNull());

    proxy.setAction(&current);
    // Removing the attribute also works at once and brings back the initial text, although the
    // action is still the current one.
    proxy.removeAttribute(ProxyAction::UpdateText);
    QCOMPARE(proxy.text(), QStringLiteral("Undo"));
    QVERIFY(proxy.hasAttribute(ProxyAction::UpdateIcon));
    QVERIFY(!proxy.hasAttribute(ProxyAction::UpdateText));
}

void tst_ProxyAction::hideAttribute()
{
    QAction a(QStringLiteral("A"));
    ProxyAction proxy;
    // Set while there is no action, this hides the proxy immediately. With an action, the action's
    // own visibility counts again.
    proxy.setAttribute(ProxyAction::Hide);
    QVERIFY(!proxy.isVisible());
    proxy.setAction(&a);
    QVERIFY(proxy.isVisible());
    proxy.setAction(nullptr);
    QVERIFY(!proxy.isVisible());
}

void tst_ProxyAction::toolTipShowsShortcut()
{
    QAction a(QStringLiteral("&Build"));
    ProxyAction proxy;
    proxy.initialize(&a);
    proxy.setAction(&a);
    proxy.setShortcutVisibleInToolTip(true);
    const QKeySequence key(QStringLiteral("Ctrl+B"));
    proxy.setShortcut(key);
    // The base text is the action's text without its mnemonic: &Build gives Build. The expected
    // string comes from the same helper because the key's spelling depends on the platform.
    QCOMPARE(
        proxy.toolTip(), ProxyAction::stringWithAppendedShortcut(QStringLiteral("Build"), key));

    const QKeySequence other(QStringLiteral("Ctrl+R"));
    proxy.setShortcut(other);
    // The new key replaces the old one. Appending to the tool tip already shown would leave both
    // keys in it.
    QCOMPARE(
        proxy.toolTip(), ProxyAction::stringWithAppendedShortcut(QStringLiteral("Build"), other));

    proxy.setShortcutVisibleInToolTip(false);
    QCOMPARE(proxy.toolTip(), QStringLiteral("Build"));
}

// What a menu, a tool button and a tool tip show of the proxy.
struct Presentation
{
    QString text;
    QString iconText;
    // QIcon has no equality operator, so the cache key stands for the icon. Copies of one icon
    // share the key, while two icons made from the same pixmap have different ones.
    qint64 iconKey;
    QString toolTip;
    bool enabled;
    bool visible;
    bool checkable;
    bool checked;
    bool separator;

    // Copies the values, so a snapshot stays as it was when the action changes later. Being
    // explicit, it keeps an action from turning into a snapshot unnoticed.
    explicit Presentation(const QAction &a)
        : text(a.text())
        , iconText(a.iconText())
        , iconKey(a.icon().cacheKey())
        , toolTip(a.toolTip())
        , enabled(a.isEnabled())
        , visible(a.isVisible())
        , checkable(a.isCheckable())
        , checked(a.isChecked())
        , separator(a.isSeparator())
    {
    }
    bool operator==(const Presentation &o) const
    {
        return text == o.text && iconText == o.iconText && iconKey == o.iconKey
            && toolTip == o.toolTip && enabled == o.enabled && visible == o.visible
            && checkable == o.checkable && checked == o.checked && separator == o.separator;
    }
};

// QCOMPARE finds this overload through the argument's type and prints its result on a mismatch.
// The string must come from QTest::toString(), since the caller frees it with delete[].
static char *toString(const Presentation &p)
{
    return QTest::toString(QStringLiteral("text %1, icon text %2, tool tip %3, enabled %4, "
                                          "visible %5, checkable %6, checked %7, separator %8")
                               .arg(p.text, p.iconText, p.toolTip)
                               .arg(p.enabled)
                               .arg(p.visible)
                               .arg(p.checkable)
                               .arg(p.checked)
                               .arg(p.separator));
}

enum class Change { Text, IconText, Icon, ToolTip, Enabled, Visible, Checkable, Checked, Separator };
// Needed for the Change column and for QFETCH, which carry the value in a QVariant.
Q_DECLARE_METATYPE(Change)

static void change(QAction &proxy, Change what)
{
    QPixmap pm(8, 8);
    pm.fill(Qt::green);
    // Each value differs from what a proxy shows for an enabled, visible, checkable and checked
    // action, so every case really changes such a proxy.
    switch (what) {
    case Change::Text: proxy.setText(QStringLiteral("Other")); break;
    case Change::IconText: proxy.setIconText(QStringLiteral("Other")); break;
    case Change::Icon: proxy.setIcon(QIcon(pm)); break;
    case Change::ToolTip: proxy.setToolTip(QStringLiteral("Other")); break;
    case Change::Enabled: proxy.setEnabled(false); break;
    case Change::Visible: proxy.setVisible(false); break;
    case Change::Checkable: proxy.setCheckable(false); break;
    case Change::Checked: proxy.setChecked(false); break;
    case Change::Separator: proxy.setSeparator(true); break;
    }
}

void tst_ProxyAction::retargetingRestoresChangedProxy_data()
{
    QTest::addColumn<Change>("what");
    QTest::newRow("text") << Change::Text;
    QTest::newRow("icon text") << Change::IconText;
    QTest::newRow("icon") << Change::Icon;
    QTest::newRow("tool tip") << Change::ToolTip;
    QTest::newRow("enabled") << Change::Enabled;
    QTest::newRow("visible") << Change::Visible;
    QTest::newRow("checkable") << Change::Checkable;
    QTest::newRow("checked") << Change::Checked;
    QTest::newRow("separator") << Change::Separator;
}

// Somebody sets a property of the proxy itself; the next re-targeting shows the new action
// again, even when that action looks exactly like the last one.
void tst_ProxyAction::retargetingRestoresChangedProxy()
{
    QFETCH(Change, what);
    QPixmap pm(8, 8);
    pm.fill(Qt::red);
    // One icon for both actions gives them the same cache key; separate icons would make the two
    // presentations differ.
    const QIcon icon(pm);
    QAction a(icon, QStringLiteral("&Run"));
    QAction b(icon, QStringLiteral("&Run"));
    for (QAction *x : { &a, &b }) {
        x->setCheckable(true);
        x->setChecked(true);
    }
    ProxyAction proxy;
    proxy.initialize(&a);
    proxy.setShortcutVisibleInToolTip(true);
    proxy.setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    proxy.setAction(&a);
    // Taken before the proxy is tampered with; this is what it has to look like again after the
    // switch to b.
    const Presentation shown(proxy);
    QCOMPARE(shown.toolTip,
        ProxyAction::stringWithAppendedShortcut(
            QStringLiteral("Run"), QKeySequence(QStringLiteral("Ctrl+R"))));

    change(proxy, what);
    proxy.setAction(&b);
    QCOMPARE(Presentation(proxy), shown);

    // Also when it is done while the proxy stands for no action; then the proxy keeps a check
    // state of its own.
    if (what == Change::Checkable || what == Change::Checked)
        return;
    proxy.setAction(nullptr);
    // The look without an action: disabled, but with the text from initialize(). Returning to no
    // action must lead back to exactly this, whatever was changed in between.
    const Presentation none(proxy);
    proxy.setAction(&a);
    change(proxy, what);
    proxy.setAction(nullptr);
    QCOMPARE(Presentation(proxy), none);
}

// A receiver of changed() changes the proxy while the proxy takes over a new action.
void tst_ProxyAction::retargetingRestoresWhatAReceiverChanged_data()
{
    // Qt Test finds the rows by the name of the test function, so this test needs a data function
    // of its own even though the rows are the same.
    retargetingRestoresChangedProxy_data();
}

void tst_ProxyAction::retargetingRestoresWhatAReceiverChanged()
{
    QFETCH(Change, what);
    QAction a(QStringLiteral("&Run"));
    QAction b(QStringLiteral("&Run"));
    QAction c(QStringLiteral("&Run"));
    for (QAction *x : { &a, &b, &c }) {
        x->setCheckable(true);
        x->setChecked(true);
    }
    // With b and c disabled and a enabled, the switch from a to b has to change the proxy and emit
    // changed(), which lets the receiver step in halfway through setAction().
    b.setEnabled(false);
    c.setEnabled(false);
    ProxyAction proxy;
    proxy.initialize(&a);
    proxy.setShortcutVisibleInToolTip(true);
    proxy.setAction(&a);
    proxy.setAction(&c);
    // The reference look comes from c before any receiver is connected, so nothing has disturbed
    // it. Going back to a then makes the next switch a real change.
    const Presentation disabled(proxy);
    proxy.setAction(&a);

    bool once = true;
    connect(&proxy, &QAction::changed, this, [&] {
        if (once) {
            // Cleared before the call, because change() can make the proxy emit changed() again
            // and so re-enter this lambda.
            once = false;
            change(proxy, what);
        }
    });
    proxy.setAction(&b); // disables the proxy, and the receiver changes it
    // Makes sure that the receiver ran; otherwise the comparison below would hold without testing
    // anything.
    QVERIFY(!once);
    // Comparing c only with b would find nothing to update and leave the receiver's change in
    // place. The proxy has to notice that it no longer shows what it took over.
    proxy.setAction(&c); // looks like b
    QCOMPARE(Presentation(proxy), disabled);
}

// The two actions share their text and differ in ever fewer other properties, one step at a time.
// A proxy that took equal text to mean an equal action would keep showing the old one.
void tst_ProxyAction::followsLookalikeActions()
{
    QAction a(QStringLiteral("Open"));
    a.setToolTip(QStringLiteral("Open a file"));
    QAction b(QStringLiteral("Open"));
    b.setToolTip(QStringLiteral("Open a project"));
    QPixmap pm(8, 8);
    pm.fill(Qt::red);
    a.setIcon(QIcon(pm));
    b.setIcon(QIcon(pm)); // same pixels, another icon
    ProxyAction proxy;
    proxy.setAttribute(ProxyAction::UpdateText);
    proxy.setAttribute(ProxyAction::UpdateIcon);
    proxy.setShortcutVisibleInToolTip(true);
    const QKeySequence key(QStringLiteral("Ctrl+O"));
    proxy.setShortcut(key);

    proxy.setAction(&a);
    QCOMPARE(proxy.toolTip(),
        ProxyAction::stringWithAppendedShortcut(QStringLiteral("Open a file"), key));
    // The key tells which of the two icons is shown; their pixels could not.
    QCOMPARE(proxy.icon().cacheKey(), a.icon().cacheKey());
    proxy.setAction(&b);
    QCOMPARE(proxy.text(), QStringLiteral("Open"));
    QCOMPARE(proxy.toolTip(),
        ProxyAction::stringWithAppendedShortcut(QStringLiteral("Open a project"), key));
    QCOMPARE(proxy.icon().cacheKey(), b.icon().cacheKey());

    // Only the tool tip differs, then only the icon text.
    a.setIcon(b.icon());
    proxy.setAction(&a);
    QCOMPARE(proxy.toolTip(),
        ProxyAction::stringWithAppendedShortcut(QStringLiteral("Open a file"), key));
    // From here on the tool tips are equal as well, and only the icon text tells a from b.
    a.setToolTip(QStringLiteral("Open a project"));
    a.setIconText(QStringLiteral("Open File"));
    proxy.setAction(&b);
    QCOMPARE(proxy.toolTip(),
        ProxyAction::stringWithAppendedShortcut(QStringLiteral("Open a project"), key));
    proxy.setAction(&a);
    QCOMPARE(proxy.iconText(), QStringLiteral("Open File"));
    proxy.setAction(&b);
    // b has no icon text of its own, so QAction derives Open from its text. The Open File taken
    // over from a must not linger.
    QCOMPARE(proxy.iconText(), QStringLiteral("Open"));

    // The action that is not shown changes meanwhile; taking it over shows that.
    a.setText(QStringLiteral("Open File"));
    a.setEnabled(false);
    // Nothing told the proxy about these changes while b was current, so setAction() has to read
    // the action afresh and not rely on what it saw of a earlier.
    proxy.setAction(&a);
    QCOMPARE(proxy.text(), QStringLiteral("Open File"));
    QVERIFY(!proxy.isEnabled());

    // A new key shows in the tool tip, and stays there across re-targeting.
    const QKeySequence other(QStringLiteral("Ctrl+Shift+O"));
    proxy.setShortcut(other);
    proxy.setAction(&b);
    QCOMPARE(proxy.toolTip(),
        ProxyAction::stringWithAppendedShortcut(QStringLiteral("Open a project"), other));
}

// Menus and buttons take every change of the proxy; a new text of the action, with the icon text
// and tool tip that go with it, is one. With a key to show the tool tip is a change of its own.
void tst_ProxyAction::textChangeIsOneChange_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("changes");
    // An empty string makes an empty key sequence, so nothing is appended to the tool tip and it
    // changes together with the text.
    QTest::newRow("no key") << QString() << 1;
    QTest::newRow("key in the tool tip") << QStringLiteral("Ctrl+S") << 2;
}

void tst_ProxyAction::textChangeIsOneChange()
{
    QFETCH(QString, key);
    QFETCH(int, changes);
    QAction save(QStringLiteral("&Save \"a.txt\""));
    ProxyAction proxy;
    proxy.initialize(&save);
    proxy.setAttribute(ProxyAction::UpdateText);
    proxy.setShortcutVisibleInToolTip(true);
    proxy.setShortcut(QKeySequence(key));
    proxy.setAction(&save);
    // Created after the setup, so only the signals caused by the new text are counted.
    QSignalSpy changed(&proxy, &QAction::changed);

    save.setText(QStringLiteral("&Save \"b.txt\""));
    QCOMPARE(proxy.text(), QStringLiteral("&Save \"b.txt\""));
    QCOMPARE(proxy.iconText(), QStringLiteral("Save \"b.txt\""));
    // The helper returns the bare text for an empty key, so one expression serves both rows.
    QCOMPARE(proxy.toolTip(),
        ProxyAction::stringWithAppendedShortcut(
            QStringLiteral("Save \"b.txt\""), QKeySequence(key)));
    QCOMPARE(changed.count(), changes);
}

void tst_ProxyAction::followsIconTextAndToolTipBackToTheText()
{
    QAction a(QStringLiteral("&Revert"));
    ProxyAction proxy;
    proxy.setAttribute(ProxyAction::UpdateText);
    proxy.setAction(&a);
    // Compares what the getters return. QAction derives icon text and tool tip from the text when
    // none were set, so a difference shows up whether a value was set or derived.
    const auto same = [&proxy, &a] {
        return proxy.text() == a.text() && proxy.iconText() == a.iconText()
            && proxy.toolTip() == a.toolTip();
    };
    QVERIFY(same());
    a.setIconText(QStringLiteral("Rv"));
    a.setToolTip(QStringLiteral("Revert the file"));
    QVERIFY(same());
    a.setText(QStringLiteral("&Revert \"x\""));
    QVERIFY(same());
    // An icon text that was set explicitly wins over the derived one, so the new text does not
    // replace it.
    QCOMPARE(proxy.iconText(), QStringLiteral("Rv"));
    // Without their own texts again they follow the action's text once more.
    a.setIconText(QString());
    a.setToolTip(QString());
    QVERIFY(same());
    a.setText(QStringLiteral("&Revert \"y\""));
    QVERIFY(same());
    // Derived again: the mnemonic marker is removed and the quotes stay, so &Revert "y" gives
    // Revert "y".
    QCOMPARE(proxy.iconText(), QStringLiteral("Revert \"y\""));
    QCOMPARE(proxy.toolTip(), QStringLiteral("Revert \"y\""));
    proxy.setAction(nullptr);
    // initialize() was never called here, so the presentation to return to has an empty text.
    QCOMPARE(proxy.text(), QString());
}

void tst_ProxyAction::stringWithAppendedShortcut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("expected");
    const QKeySequence ctrlS(QStringLiteral("Ctrl+S"));
    // The expected strings are built from the platform's own spelling, since macOS for example
    // writes modifiers as symbols.
    const QString native = ctrlS.toString(QKeySequence::NativeText);
    QTest::newRow("text and key") << "Save" << ctrlS << QStringLiteral("Save (%1)").arg(native);
    QTest::newRow("no key") << "Save" << QKeySequence() << "Save";
    // Without a text the key stands alone, with no parentheses and no leading blank.
    QTest::newRow("no text") << QString() << ctrlS << native;
}

void tst_ProxyAction::stringWithAppendedShortcut()
{
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    QFETCH(QString, expected);
    QCOMPARE(ProxyAction::stringWithAppendedShortcut(text, key), expected);
}

// The pixmaps and icons need a GUI application object, which the guiless main would not create.
QTEST_MAIN(tst_ProxyAction)

#include "tst_proxyaction.moc"
