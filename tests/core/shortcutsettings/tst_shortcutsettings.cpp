/*
 * Tests the keyboard settings page from the command list to the saved bindings. init() builds a
 * fresh plugin manager, main window, action manager and page for each test function and data row,
 * and cleanup() takes them down in reverse. A test registers commands, calls createPage(), and
 * then drives the page with select(), press() and clickClearButton(), which need the page's
 * widget. Edits stay in the page's ShortcutItem records, with the tree rows and the line edit
 * showing them, until apply() hands them to the commands.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/actionmanager_p.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/dialogs/shortcutsettings.h>

#include <modulix/pluginmanager.h>
#include <utils/fancylineedit.h>
#include <utils/filterlineedit.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

namespace {

// Closes every message box that opens while it lives and keeps the texts.
class MessageBoxAnswerer
{
public:
    // A modal box runs its own event loop inside the call under test, so the test cannot answer it
    // after the call. The timer fires within that nested loop and closes the box there.
    MessageBoxAnswerer()
    {
        m_timer.setInterval(10);
        // The lambda may capture this, because the connection ends with m_timer, which is a member
        // of the same object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The text is read before done(), after which the box may be gone.
                texts << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }
    // One entry per closed box, so the size tells how many were shown.
    QStringList texts;

private:
    QTimer m_timer;
};

// One key stroke as the windowing system would report it: the key, the modifiers held with it, and
// the text it would type, which is empty for keys such as F2.
struct KeyPress
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

} // namespace

// Lets a QList<KeyPress> travel through QVariant, which addColumn() and QFETCH need. The macro
// specializes a Qt template and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<KeyPress>)

class tst_ShortcutSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsCommandsBySection();
    void labelsAndSequencesShowWhole();
    void recordsKeys_data();
    void recordsKeys();
    void clearButtonStartsNewSequence();
    void marksConflicts_data();
    void marksConflicts();
    void conflictMarksUntilResetAll();
    void modifiedRowsAndReset();
    void filtersRows_data();
    void filtersRows();
    void importsScheme();
    void importRefusesBrokenScheme();
    void importKeepsUnparsableKeys();
    void exportFailureIsShown();
    void exportWritesEditedKeys();
    void applyAndSaveKeyBindings();
    void matchesAndRefill();

private:
    Command *addAction(const char *id, const Context &context, const QKeySequence &key = {});
    Command *addShortcut(const char *id, const Context &context, const QKeySequence &key = {});
    void createPage();
    QTreeWidgetItem *row(const QString &id) const;
    ShortcutItem *record(const QString &id) const;
    QLineEdit *targetEdit() const;
    QTreeWidget *tree() const;
    void select(const QString &id);
    void press(const KeyPress &k);
    void clickClearButton();
    QString writeFile(const QByteArray &contents);

    // Declared in the order in which init() creates them, so that implicit destruction also runs
    // from the widget back to the directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<Modulix::PluginManager> m_pluginManager;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<ShortcutSettings> m_page;
    // Null until createPage() is called; the lookups below dereference it without a check.
    std::unique_ptr<QWidget> m_widget;
};

void tst_ShortcutSettings::init()
{
    // A new directory per test keeps saved bindings and scheme files from leaking into the next
    // one.
    m_dir.reset(new QTemporaryDir);
    m_settings.reset(
        new QSettings(m_dir->filePath(QStringLiteral("user.ini")), QSettings::IniFormat));
    m_pluginManager.reset(new Modulix::PluginManager);
    // The plugin manager gets a plain pointer; m_settings keeps the ownership.
    Modulix::PluginManager::setSettings(m_settings.get());
    m_window.reset(new QMainWindow);
    m_actionManager.reset(new ActionManager);
    ActionManagerPrivate::instance()->setMainWindow(m_window.get());
    // These are the contexts the tests register their commands for.
    ActionManagerPrivate::instance()->setActiveContext(
        Context("Test.A", "Test.B", "Global Context"));
    m_page.reset(new ShortcutSettings);
}

void tst_ShortcutSettings::cleanup()
{
    // matchesAndRefill() calls finish() and drops the widget itself; the check keeps finish() from
    // running a second time then.
    if (m_widget) {
        m_page->finish();
        m_widget.reset();
    }
    m_page.reset();
    // The window is the parent of the tests' actions and shortcuts, so it is deleted after the
    // manager they are registered with.
    m_actionManager.reset();
    m_window.reset();
    // Takes back the plain pointer before m_settings is destroyed.
    Modulix::PluginManager::setSettings(nullptr);
    m_pluginManager.reset();
    m_settings.reset();
    m_dir.reset();
}

Command *tst_ShortcutSettings::addAction(
    const char *id, const Context &context, const QKeySequence &key)
{
    // The label is the part of the id after the last dot: "Veltranix.Open" gives "Open", and an id
    // without a dot, such as "Standalone", is used whole. The main window owns the action.
    auto *action
        = new QAction(QString::fromLatin1(id).section(QLatin1Char('.'), -1), m_window.get());
    Command *c = ActionManager::registerAction(action, Id(id), context);
    // With an empty key no default is set at all, so the command starts without a shortcut.
    if (!key.isEmpty())
        c->setDefaultKeySequence(key);
    return c;
}

Command *tst_ShortcutSettings::addShortcut(
    const char *id, const Context &context, const QKeySequence &key)
{
    // A QShortcut has no text to show, unlike an action. That is why listsCommandsBySection()
    // expects the full id "Editor.Complete" in the label column.
    auto *shortcut = new QShortcut(m_window.get());
    Command *c = ActionManager::registerShortcut(shortcut, Id(id), context);
    if (!key.isEmpty())
        c->setDefaultKeySequence(key);
    return c;
}

void tst_ShortcutSettings::createPage()
{
    // Created without a parent, so m_widget is the sole owner.
    m_widget.reset(m_page->createPage(nullptr));
}

QTreeWidget *tst_ShortcutSettings::tree() const
{
    // Found by object name; renaming the widget in the page makes this return null.
    return m_widget->findChild<QTreeWidget *>(QStringLiteral("commandList"));
}

QLineEdit *tst_ShortcutSettings::targetEdit() const
{
    return m_widget->findChild<QLineEdit *>(QStringLiteral("targetEdit"));
}

ShortcutItem *tst_ShortcutSettings::record(const QString &id) const
{
    // Returns null for a command that the page does not list. Registering a command refills the
    // page, so tests look records up again instead of keeping the pointers.
    for (ShortcutItem *item : m_page->items()) {
        if (item->m_cmd->id().toString() == id)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem *tst_ShortcutSettings::row(const QString &id) const
{
    ShortcutItem *item = record(id);
    return item ? item->m_item : nullptr;
}

void tst_ShortcutSettings::select(const QString &id)
{
    // Making the row current, rather than just selected, is what loads its keys into the edit.
    tree()->setCurrentItem(row(id));
}

void tst_ShortcutSettings::press(const KeyPress &k)
{
    // The event goes straight to the edit, past focus handling and the shortcut map, so most tests
    // can record keys without ever showing the page.
    QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QApplication::sendEvent(targetEdit(), &event);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    QApplication::sendEvent(targetEdit(), &release);
}

void tst_ShortcutSettings::clickClearButton()
{
    auto *edit = qobject_cast<Utils::FancyLineEdit *>(targetEdit());
    QVERIFY(edit);
    // Clicks the real button inside the edit instead of calling clear(), so that the page's own
    // handling of a cleared sequence is tested too.
    edit->button(Utils::FancyLineEdit::Right)->click();
}

QString tst_ShortcutSettings::writeFile(const QByteArray &contents)
{
    // The name is the same on each call, and Truncate drops the previous contents, so a test can
    // import several schemes one after another. importRefusesBrokenScheme() looks for this name in
    // the error text.
    const QString fileName = m_dir->filePath(QStringLiteral("scheme.kms"));
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contents);
    return fileName;
}

static bool isRed(QTreeWidgetItem *item)
{
    // Column 2 holds the key sequence, and its text colour carries the conflict mark.
    return item->foreground(2).color() == QColor(Qt::red);
}

static bool isModifiedLook(QTreeWidgetItem *item)
{
    // A key that differs from the default makes the whole row italic, and the sequence column bold
    // as well.
    return item->font(0).italic() && item->font(1).italic() && item->font(2).italic()
        && item->font(2).bold();
}

static bool isPlainLook(QTreeWidgetItem *item)
{
    // Not the plain negation of isModifiedLook(): a row that is styled in part passes neither
    // test, so a half-finished restyling is noticed.
    return !item->font(0).italic() && !item->font(1).italic() && !item->font(2).italic()
        && !item->font(2).bold();
}

void tst_ShortcutSettings::listsCommandsBySection()
{
    addAction("Veltranix.Open", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+O")));
    addAction("Veltranix.Save", Context("Global Context"));
    addShortcut("Editor.Complete", Context("Test.A"), QKeySequence(QStringLiteral("Ctrl+Space")));
    // An id without a dot gets a section named after itself.
    addAction("Standalone", Context("Test.A"));
    Command *excluded = addAction("Veltranix.Hidden", Context("Global Context"));
    excluded->setAttribute(Command::KeyboardPageExcluded);
    auto *separator = new QAction(m_window.get());
    // Separators are registered like other actions but must not show up as rows.
    separator->setSeparator(true);
    ActionManager::registerAction(separator, Id("Veltranix.Separator"), Context("Global Context"));

    createPage();

    QStringList listed;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *section = tree()->topLevelItem(i);
        QVERIFY(section->font(0).bold());
        QVERIFY(section->isExpanded());
        QVERIFY(!section->data(0, Qt::UserRole).isValid());
        for (int j = 0; j < section->childCount(); ++j) {
            QTreeWidgetItem *child = section->child(j);
            // Flattens a row to "section/name|label|keys", for example
            // "Editor/Complete|Editor.Complete|Ctrl+Space". One list comparison then checks the
            // grouping, the texts and the order together.
            listed << section->text(0) + QLatin1Char('/') + child->text(0) + QLatin1Char('|')
                    + child->text(1) + QLatin1Char('|') + child->text(2);
        }
    }
    // The page shows native text, which is spelled differently on some platforms, so the expected
    // strings are built the same way.
    const QString ctrlO = QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText);
    const QString ctrlSpace
        = QKeySequence(QStringLiteral("Ctrl+Space")).toString(QKeySequence::NativeText);
    // The order is alphabetical and not that of registration: Editor comes first although its
    // command was registered third.
    QCOMPARE(listed,
        QStringList({ QStringLiteral("Editor/Complete|Editor.Complete|") + ctrlSpace,
            QStringLiteral("Standalone/Standalone|Standalone|"),
            QStringLiteral("Veltranix/Open|Open|") + ctrlO,
            QStringLiteral("Veltranix/Save|Save|") }));
    // Six commands were registered; the excluded one and the separator have no record.
    QCOMPARE(m_page->items().size(), 4);
    QVERIFY(isPlainLook(row(QStringLiteral("Veltranix.Open"))));

    // Selecting a section disables the editor; a command row shows its keys.
    tree()->setCurrentItem(tree()->topLevelItem(0));
    QVERIFY(!m_widget->findChild<QWidget *>(QStringLiteral("targetEditGroup"))->isEnabled());
    QVERIFY(targetEdit()->text().isEmpty());
    select(QStringLiteral("Veltranix.Open"));
    QVERIFY(m_widget->findChild<QWidget *>(QStringLiteral("targetEditGroup"))->isEnabled());
    QCOMPARE(targetEdit()->text(), ctrlO);
}

void tst_ShortcutSettings::labelsAndSequencesShowWhole()
{
    Command *mode = addAction("Veltranix.Mode", Context("Global Context"));
    // Markup is removed from the label column, but a lone "<" as in the next command is ordinary
    // text and has to survive.
    mode->action()->setText(QStringLiteral("Switch to <b>Edit</b> mode"));
    addAction("Veltranix.Plain", Context("Global Context"))
        ->action()
        ->setText(QStringLiteral("a < b"));
    // Gives the key column a short entry, so that the first layout has no reason to make it wide.
    addAction("Veltranix.Other", Context("Global Context"), QKeySequence(QStringLiteral("F2")));
    createPage();
    // Column widths mean something only once the view is laid out, hence a fixed size and a
    // visible window.
    m_widget->resize(700, 400);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));

    QCOMPARE(row(QStringLiteral("Veltranix.Mode"))->text(1), QStringLiteral("Switch to Edit mode"));
    QCOMPARE(row(QStringLiteral("Veltranix.Plain"))->text(1), QStringLiteral("a < b"));

    // A sequence recorded after the page was laid out is longer than any shown before.
    select(QStringLiteral("Veltranix.Mode"));
    targetEdit()->setFocus();
    // This row had no keys, so the single stroke becomes its whole sequence.
    press({ Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, QString() });
    const QString sequence = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F12)
                                 .toString(QKeySequence::NativeText);
    QTreeWidgetItem *item = row(QStringLiteral("Veltranix.Mode"));
    QCOMPARE(item->text(2), sequence);
    // What an item view needs to show the text without eliding it: the text in the row's font
    // (bold for a modified row) and the style's margin on both sides.
    QTreeWidget *list = tree();
    // Qt's item views leave the focus frame margin plus one pixel on each side of the text. With a
    // metric of 2 the margin is 3, and the column needs the text width plus 6.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int needed = QFontMetrics(item->font(2)).horizontalAdvance(sequence) + 2 * margin;
    // Retried, because the column may be resized only when later events are processed.
    QTRY_VERIFY2(list->header()->sectionSize(2) >= needed,
        qPrintable(QStringLiteral("column of %1 pixels for %2 pixels of text")
                       .arg(list->header()->sectionSize(2))
                       .arg(needed)));
}

void tst_ShortcutSettings::recordsKeys_data()
{
    // The initial keys are the command's default in portable text; the presses are then sent in
    // order, and the expected value is the whole sequence afterwards.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QList<KeyPress>>("presses");
    QTest::addColumn<QKeySequence>("expected");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const KeyPress ctrlB { Qt::Key_B, Qt::ControlModifier, QString() };
    QTest::newRow("appends to the row's keys")
        << QStringLiteral("Ctrl+A") << QList<KeyPress>({ ctrlB })
        << QKeySequence(Qt::CTRL + Qt::Key_A, Qt::CTRL + Qt::Key_B);
    // A QKeySequence holds at most four combinations. Ctrl+A is there already, so Ctrl+B, C and D
    // fill it up and E is ignored.
    QTest::newRow("at most four keys")
        << QStringLiteral("Ctrl+A")
        << QList<KeyPress>({ ctrlB, { Qt::Key_C, none, QStringLiteral("c") },
               { Qt::Key_D, none, QStringLiteral("d") }, { Qt::Key_E, none, QStringLiteral("e") } })
        << QKeySequence(Qt::CTRL + Qt::Key_A, Qt::CTRL + Qt::Key_B, Qt::Key_C, Qt::Key_D);
    // Had one of the lone modifiers or the unknown key been recorded, it would stand before
    // Alt+F2. The last press also shows that recording still works after them.
    QTest::newRow("lone modifiers record nothing")
        << QString()
        << QList<KeyPress>({ { Qt::Key_Shift, Qt::ShiftModifier, QString() },
               { Qt::Key_Control, Qt::ControlModifier, QString() },
               { Qt::Key_Meta, Qt::MetaModifier, QString() },
               { Qt::Key_Alt, Qt::AltModifier, QString() },
               { Qt::Key_Super_L, Qt::MetaModifier, QString() },
               { Qt::Key_Super_R, Qt::MetaModifier, QString() },
               { Qt::Key_AltGr, Qt::GroupSwitchModifier, QString() },
               { Qt::Key_unknown, none, QString() }, { Qt::Key_F2, Qt::AltModifier, QString() } })
        << QKeySequence(Qt::ALT + Qt::Key_F2);
    // Shift stays part of the combination for letters, digits, space and function keys.
    QTest::newRow("shift with a letter")
        << QString() << QList<KeyPress>({ { Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A") } })
        << QKeySequence(Qt::SHIFT + Qt::Key_A);
    QTest::newRow("shift with a digit")
        << QString() << QList<KeyPress>({ { Qt::Key_1, Qt::ShiftModifier, QStringLiteral("1") } })
        << QKeySequence(Qt::SHIFT + Qt::Key_1);
    QTest::newRow("shift with space")
        << QString()
        << QList<KeyPress>({ { Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" ") } })
        << QKeySequence(Qt::SHIFT + Qt::Key_Space);
    QTest::newRow("shift with a function key")
        << QString() << QList<KeyPress>({ { Qt::Key_F5, Qt::ShiftModifier, QString() } })
        << QKeySequence(Qt::SHIFT + Qt::Key_F5);
    // The exclamation mark already stands for the shifted key, so Shift is dropped while Ctrl is
    // kept: Ctrl+Shift with "!" becomes Ctrl+!.
    QTest::newRow("shift with a typed symbol")
        << QString()
        << QList<KeyPress>(
               { { Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("!") } })
        << QKeySequence(Qt::CTRL + Qt::Key_Exclam);
    // Without this the same digit on the keypad and in the main row would be two different
    // shortcuts.
    QTest::newRow("keypad bit is dropped")
        << QString()
        << QList<KeyPress>(
               { { Qt::Key_5, Qt::KeypadModifier | Qt::AltModifier, QStringLiteral("5") } })
        << QKeySequence(Qt::ALT + Qt::Key_5);
}

void tst_ShortcutSettings::recordsKeys()
{
    QFETCH(QString, initial);
    QFETCH(QList<KeyPress>, presses);
    QFETCH(QKeySequence, expected);

    addAction("Test.Cmd", Context("Global Context"), QKeySequence::fromString(initial));
    createPage();
    select(QStringLiteral("Test.Cmd"));
    for (const KeyPress &k : presses)
        press(k);

    // The record, the row and the edit show the same sequence and must not drift apart.
    QCOMPARE(record(QStringLiteral("Test.Cmd"))->m_key, expected);
    QCOMPARE(row(QStringLiteral("Test.Cmd"))->text(2), expected.toString(QKeySequence::NativeText));
    QCOMPARE(targetEdit()->text(), expected.toString(QKeySequence::NativeText));
    // Nothing typed reaches the command itself before Apply.
    QCOMPARE(
        ActionManager::command(Id("Test.Cmd"))->keySequence(), QKeySequence::fromString(initial));
}

void tst_ShortcutSettings::clearButtonStartsNewSequence()
{
    addAction("Test.Cmd", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+A")));
    createPage();
    select(QStringLiteral("Test.Cmd"));

    clickClearButton();
    QVERIFY(targetEdit()->text().isEmpty());
    // An empty sequence is a valid edit. It differs from the default Ctrl+A, so the row counts as
    // modified.
    QCOMPARE(record(QStringLiteral("Test.Cmd"))->m_key, QKeySequence());
    QVERIFY(isModifiedLook(row(QStringLiteral("Test.Cmd"))));

    press({ Qt::Key_F9, Qt::NoModifier, QString() });
    // F9 stands alone: after a clear the old Ctrl+A must not come back as the first combination.
    QCOMPARE(record(QStringLiteral("Test.Cmd"))->m_key, QKeySequence(Qt::Key_F9));

    // Typed text never lands in the edit; the application's shortcuts stay quiet.
    QShortcutEvent shortcutEvent(QKeySequence(Qt::Key_F9), 0);
    // sendEvent() returns what the receiver answered, so true means that the edit consumed the
    // shortcut event.
    QVERIFY(QApplication::sendEvent(targetEdit(), &shortcutEvent));
    QKeyEvent overrideEvent(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    // Key events are created accepted. Ignoring this one first makes sure that the acceptance
    // checked below comes from the edit.
    overrideEvent.ignore();
    QApplication::sendEvent(targetEdit(), &overrideEvent);
    // An accepted override tells Qt to deliver the key as a normal key press instead of triggering
    // a shortcut, so Ctrl+S can be recorded.
    QVERIFY(overrideEvent.isAccepted());
}

void tst_ShortcutSettings::marksConflicts_data()
{
    QTest::addColumn<bool>("firstIsShortcut");
    QTest::addColumn<bool>("secondIsShortcut");
    QTest::addColumn<QStringList>("firstContext");
    QTest::addColumn<QStringList>("secondContext");
    QTest::addColumn<bool>("conflict");

    const QStringList a({ QStringLiteral("Test.A") });
    const QStringList b({ QStringLiteral("Test.B") });
    const QStringList ab({ QStringLiteral("Test.A"), QStringLiteral("Test.B") });
    const QStringList global({ QStringLiteral("Global Context") });

    struct Kind
    {
        const char *name;
        bool first;
        bool second;
    };
    // Commands can wrap an action or a shortcut. Each pairing here runs through the same five
    // context cases, which gives 15 rows.
    const Kind kinds[] = { { "shortcuts", true, true }, { "actions", false, false },
        { "action and shortcut", false, true } };
    for (const Kind &k : kinds) {
        const QByteArray n(k.name);
        // newRow() copies the name, so the temporary byte array may go away afterwards.
        QTest::newRow(QByteArray(n + ": disjoint").constData())
            << k.first << k.second << a << b << false;
        // One shared context is enough: {A, B} and {B} conflict because both can react while B is
        // current.
        QTest::newRow(QByteArray(n + ": overlapping").constData())
            << k.first << k.second << ab << b << true;
        QTest::newRow(QByteArray(n + ": equal").constData())
            << k.first << k.second << a << a << true;
        // The global context overlaps with every other one, and the result must not depend on
        // which command has it.
        QTest::newRow(QByteArray(n + ": first global").constData())
            << k.first << k.second << global << b << true;
        QTest::newRow(QByteArray(n + ": second global").constData())
            << k.first << k.second << a << global << true;
    }
}

static Context toContext(const QStringList &names)
{
    Context c;
    // A Context stores the numeric identifiers of its ids, so each name goes through Id first.
    for (const QString &n : names)
        c.add(Id(n).uniqueIdentifier());
    return c;
}

void tst_ShortcutSettings::marksConflicts()
{
    QFETCH(bool, firstIsShortcut);
    QFETCH(bool, secondIsShortcut);
    QFETCH(QStringList, firstContext);
    QFETCH(QStringList, secondContext);
    QFETCH(bool, conflict);

    const QKeySequence key(QStringLiteral("Ctrl+J"));
    if (firstIsShortcut)
        addShortcut("Test.First", toContext(firstContext), key);
    else
        addAction("Test.First", toContext(firstContext), key);
    if (secondIsShortcut)
        addShortcut("Test.Second", toContext(secondContext), key);
    else
        addAction("Test.Second", toContext(secondContext), key);
    // A control with another key: it must stay unmarked even in the rows where the other two
    // conflict.
    addAction("Test.Other", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+K")));
    createPage();

    // Both commands had their keys before the page was created, so the marks come from filling the
    // list and not from an edit.
    QCOMPARE(isRed(row(QStringLiteral("Test.First"))), conflict);
    QCOMPARE(isRed(row(QStringLiteral("Test.Second"))), conflict);
    QVERIFY(!isRed(row(QStringLiteral("Test.Other"))));
}

void tst_ShortcutSettings::conflictMarksUntilResetAll()
{
    addShortcut("Test.First", Context("Test.A"), QKeySequence(QStringLiteral("Ctrl+J")));
    addShortcut("Test.Second", Context("Test.A"), QKeySequence(QStringLiteral("Ctrl+K")));
    createPage();
    QVERIFY(!isRed(row(QStringLiteral("Test.First"))));

    // Recording the other command's key marks both rows.
    select(QStringLiteral("Test.Second"));
    // Without the clear, Ctrl+J would be appended to Ctrl+K, and the result "Ctrl+K, Ctrl+J" would
    // match nothing.
    clickClearButton();
    press({ Qt::Key_J, Qt::ControlModifier, QString() });
    QVERIFY(isRed(row(QStringLiteral("Test.First"))));
    QVERIFY(isRed(row(QStringLiteral("Test.Second"))));

    // Moving away again clears only the changed row.
    press({ Qt::Key_L, Qt::NoModifier, QStringLiteral("l") });
    QVERIFY(!isRed(row(QStringLiteral("Test.Second"))));
    QVERIFY(isRed(row(QStringLiteral("Test.First"))));

    // This is the "Reset All" button; the one for a single command is named resetButton.
    m_widget->findChild<QPushButton *>(QStringLiteral("defaultButton"))->click();
    QVERIFY(!isRed(row(QStringLiteral("Test.First"))));
    QVERIFY(!isRed(row(QStringLiteral("Test.Second"))));
}

void tst_ShortcutSettings::modifiedRowsAndReset()
{
    addAction("Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    addAction("Test.Second", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+2")));
    createPage();

    select(QStringLiteral("Test.First"));
    // Gives "Ctrl+1, F1", which differs from the default.
    press({ Qt::Key_F1, Qt::NoModifier, QString() });
    QVERIFY(isModifiedLook(row(QStringLiteral("Test.First"))));
    QVERIFY(isPlainLook(row(QStringLiteral("Test.Second"))));

    // "Reset" restores the current command's default.
    m_widget->findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
    QCOMPARE(record(QStringLiteral("Test.First"))->m_key, QKeySequence(QStringLiteral("Ctrl+1")));
    QVERIFY(isPlainLook(row(QStringLiteral("Test.First"))));

    // "Reset All" restores every command and shows the current one's default in the edit.
    press({ Qt::Key_F1, Qt::NoModifier, QString() });
    // Changing the current row must keep the edit just made to the first one; the looks of both
    // rows are checked below.
    select(QStringLiteral("Test.Second"));
    press({ Qt::Key_F2, Qt::NoModifier, QString() });
    QVERIFY(isModifiedLook(row(QStringLiteral("Test.First"))));
    QVERIFY(isModifiedLook(row(QStringLiteral("Test.Second"))));
    m_widget->findChild<QPushButton *>(QStringLiteral("defaultButton"))->click();
    QCOMPARE(record(QStringLiteral("Test.First"))->m_key, QKeySequence(QStringLiteral("Ctrl+1")));
    QCOMPARE(record(QStringLiteral("Test.Second"))->m_key, QKeySequence(QStringLiteral("Ctrl+2")));
    QVERIFY(isPlainLook(row(QStringLiteral("Test.First"))));
    QVERIFY(isPlainLook(row(QStringLiteral("Test.Second"))));
    // The edit follows the current row, Test.Second, and not the row that was reset last.
    QCOMPARE(targetEdit()->text(),
        QKeySequence(QStringLiteral("Ctrl+2")).toString(QKeySequence::NativeText));
}

void tst_ShortcutSettings::filtersRows_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("visible");

    // Sections are written by name and rows as "section/name", in the order of the tree.
    const QStringList all({ QStringLiteral("Editor"), QStringLiteral("Editor/Complete"),
        QStringLiteral("Editor/Undo"), QStringLiteral("Veltranix"),
        QStringLiteral("Veltranix/Open"), QStringLiteral("Veltranix/Save") });
    QTest::newRow("empty") << QString() << all;
    // Matching ignores case. A hit on the section name keeps its rows visible even if none of them
    // matches by itself.
    QTest::newRow("section shows all its rows")
        << QStringLiteral("velt")
        << QStringList({ QStringLiteral("Veltranix"), QStringLiteral("Veltranix/Open"),
               QStringLiteral("Veltranix/Save") });
    QTest::newRow("one row shows its section") << QStringLiteral(
        "UNDO") << QStringList({ QStringLiteral("Editor"), QStringLiteral("Editor/Undo") });
    // No id contains this word; it is found in the default text "Write to disk" that filtersRows()
    // gives to Save.
    QTest::newRow("label column") << QStringLiteral(
        "write") << QStringList({ QStringLiteral("Veltranix"), QStringLiteral("Veltranix/Save") });
    // F11 occurs solely as the shortcut of Editor.Complete.
    QTest::newRow("key column") << QStringLiteral(
        "F11") << QStringList({ QStringLiteral("Editor"), QStringLiteral("Editor/Complete") });
    QTest::newRow("nothing") << QStringLiteral("zzz") << QStringList();
}

void tst_ShortcutSettings::filtersRows()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, visible);

    addAction("Veltranix.Open", Context("Global Context"));
    Command *save = addAction("Veltranix.Save", Context("Global Context"));
    save->setDefaultText(QStringLiteral("Write to disk"));
    addShortcut("Editor.Complete", Context("Test.A"), QKeySequence(Qt::Key_F11));
    addAction("Editor.Undo", Context("Test.A"));
    createPage();

    m_widget->findChild<Utils::FilterLineEdit *>(QStringLiteral("filterEdit"))->setText(filter);
    QStringList shown;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *section = tree()->topLevelItem(i);
        if (!section->isHidden())
            shown << section->text(0);
        // The hidden flag of a child is independent of its section's flag, so both are read.
        for (int j = 0; j < section->childCount(); ++j) {
            if (!section->child(j)->isHidden())
                shown << section->text(0) + QLatin1Char('/') + section->child(j)->text(0);
        }
    }
    QCOMPARE(shown, visible);

    // A refill keeps the filter.
    addAction("Veltranix.Close", Context("Global Context"));
    // Of the filters in the table, the empty one and "velt" let this row through, the latter by
    // its section name. The others, such as "F11", have to hide it.
    QCOMPARE(row(QStringLiteral("Veltranix.Close"))->isHidden(),
        !filter.isEmpty() && !QStringLiteral("velt").contains(filter));
}

void tst_ShortcutSettings::importsScheme()
{
    addAction("Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    addAction("Test.Second", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+2")));
    addAction("Test.Third", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+3")));
    createPage();
    select(QStringLiteral("Test.First"));

    // Has to exist before the import, because a message box would otherwise block the test.
    MessageBoxAnswerer answerer;
    // Covers three kinds of entry: one with a key sets it, one without a key clears the shortcut,
    // and one for an unknown command is skipped without a message. Test.Third is not mentioned and
    // keeps its key.
    m_page->importScheme(
        writeFile("<mapping><shortcut id=\"Test.First\"><key value=\"Alt+F\"/></shortcut>"
                  "<shortcut id=\"Test.Second\"/>"
                  "<shortcut id=\"Test.Unknown\"><key value=\"Alt+U\"/></shortcut></mapping>"));

    QVERIFY(answerer.texts.isEmpty());
    QCOMPARE(record(QStringLiteral("Test.First"))->m_key, QKeySequence(QStringLiteral("Alt+F")));
    QCOMPARE(record(QStringLiteral("Test.Second"))->m_key, QKeySequence());
    QCOMPARE(record(QStringLiteral("Test.Third"))->m_key, QKeySequence(QStringLiteral("Ctrl+3")));
    QVERIFY(isModifiedLook(row(QStringLiteral("Test.First"))));
    QVERIFY(isModifiedLook(row(QStringLiteral("Test.Second"))));
    QVERIFY(isPlainLook(row(QStringLiteral("Test.Third"))));
    // The current row shows the imported keys at once, and further keys append to them.
    QCOMPARE(targetEdit()->text(),
        QKeySequence(QStringLiteral("Alt+F")).toString(QKeySequence::NativeText));
    // Fails if the edit shows the imported keys while recording still continues from the old
    // Ctrl+1.
    press({ Qt::Key_G, Qt::AltModifier, QString() });
    QCOMPARE(
        record(QStringLiteral("Test.First"))->m_key, QKeySequence(QStringLiteral("Alt+F, Alt+G")));
    // Commands change only on Apply.
    QCOMPARE(ActionManager::command(Id("Test.First"))->keySequence(),
        QKeySequence(QStringLiteral("Ctrl+1")));

    // Importing a conflict marks it.
    m_page->importScheme(
        writeFile("<mapping><shortcut id=\"Test.Third\"><key value=\"Ctrl+2\"/></shortcut>"
                  "<shortcut id=\"Test.Second\"><key value=\"Ctrl+2\"/></shortcut></mapping>"));
    // Test.Third was moved onto Ctrl+2, the key the same scheme gives to Test.Second.
    QVERIFY(isRed(row(QStringLiteral("Test.Second"))));
    QVERIFY(isRed(row(QStringLiteral("Test.Third"))));
    // Ctrl+2 is the default of Test.Second, so the row is in conflict but not modified: the two
    // marks are independent.
    QVERIFY(isPlainLook(row(QStringLiteral("Test.Second"))));
}

void tst_ShortcutSettings::importRefusesBrokenScheme()
{
    addAction("Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    createPage();

    MessageBoxAnswerer answerer;
    // The entry for Test.First is complete and valid; the file breaks off after it.
    m_page->importScheme(
        writeFile("<mapping><shortcut id=\"Test.First\"><key value=\"Alt+F\"/></shortcut><shortc"));
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().contains(QLatin1String("scheme.kms")),
        qPrintable(answerer.texts.first()));
    // The import is all or nothing for malformed XML: the good entry before the break must not be
    // taken over.
    QCOMPARE(record(QStringLiteral("Test.First"))->m_key, QKeySequence(QStringLiteral("Ctrl+1")));
}

void tst_ShortcutSettings::importKeepsUnparsableKeys()
{
    addAction("Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    addAction("Test.Second", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+2")));
    createPage();

    MessageBoxAnswerer answerer;
    // The XML is well formed here, and just one key text cannot be parsed.
    m_page->importScheme(
        writeFile("<mapping><shortcut id=\"Test.First\"><key value=\"Ctrl+Nonsense\"/></shortcut>"
                  "<shortcut id=\"Test.Second\"><key value=\"Alt+2\"/></shortcut></mapping>"));
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().contains(QLatin1String("Test.First")),
        qPrintable(answerer.texts.first()));
    // Unlike with a broken file, only the unreadable entry is left out: its command keeps the old
    // key, and the next entry is imported.
    QCOMPARE(record(QStringLiteral("Test.First"))->m_key, QKeySequence(QStringLiteral("Ctrl+1")));
    QCOMPARE(record(QStringLiteral("Test.Second"))->m_key, QKeySequence(QStringLiteral("Alt+2")));
}

void tst_ShortcutSettings::exportFailureIsShown()
{
    addAction("Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    createPage();

    MessageBoxAnswerer answerer;
    // The directory does not exist, so the file cannot be created. The caller learns it from the
    // return value and the user from the box.
    QVERIFY(!m_page->exportScheme(m_dir->filePath(QStringLiteral("no-such-dir/out.kms"))));
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().contains(QLatin1String("out.kms")),
        qPrintable(answerer.texts.first()));
}

void tst_ShortcutSettings::exportWritesEditedKeys()
{
    addAction("Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    Command *hidden = addAction("Test.Hidden", Context("Global Context"));
    hidden->setAttribute(Command::KeyboardPageExcluded);
    createPage();
    select(QStringLiteral("Test.First"));
    // Appended to the default and never applied, so the exported text shows whether the page's
    // records or the commands are written.
    press({ Qt::Key_F3, Qt::NoModifier, QString() });

    const QString fileName = m_dir->filePath(QStringLiteral("out.kms"));
    QVERIFY(m_page->exportScheme(fileName));
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The scheme holds portable key text, which reads the same on every platform, with the
    // combinations separated by a comma and a space.
    QVERIFY2(text.contains("<shortcut id=\"Test.First\">\n  <key value=\"Ctrl+1, F3\"/>"),
        text.constData());
    QVERIFY(!text.contains("Test.Hidden"));
}

void tst_ShortcutSettings::applyAndSaveKeyBindings()
{
    Command *first = addAction(
        "Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    Command *second
        = addShortcut("Test.Second", Context("Test.A"), QKeySequence(QStringLiteral("Ctrl+2")));
    Command *third = addAction(
        "Test.Third", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+3")));
    createPage();

    select(QStringLiteral("Test.First"));
    clickClearButton();
    press({ Qt::Key_F4, Qt::ShiftModifier, QString() });
    select(QStringLiteral("Test.Second"));
    // Left empty on purpose: removing a shortcut has to survive both applying and saving.
    clickClearButton();

    // Connected after the edits, so the count covers apply() alone.
    QSignalSpy thirdChanged(third, &Command::keySequenceChanged);
    m_page->apply();
    // The clear before the stroke makes this Shift+F4 and not "Ctrl+1, Shift+F4".
    QCOMPARE(first->keySequence(), QKeySequence(Qt::SHIFT + Qt::Key_F4));
    QCOMPARE(second->keySequence(), QKeySequence());
    QCOMPARE(third->keySequence(), QKeySequence(QStringLiteral("Ctrl+3")));
    QCOMPARE(thirdChanged.count(), 1); // set also when unchanged

    ActionManagerPrivate::instance()->saveKeyBindings(m_settings.get());
    // Collected in a map, so the order in which the bindings were saved does not matter.
    QMap<QString, QString> saved;
    const int size = m_settings->beginReadArray(QStringLiteral("KeyBindings"));
    for (int i = 0; i < size; ++i) {
        m_settings->setArrayIndex(i);
        saved.insert(m_settings->value(QStringLiteral("ID")).toString(),
            m_settings->value(QStringLiteral("Keysequence")).toString());
    }
    m_settings->endArray();
    // Only differences from the defaults are stored. Test.Third is still at Ctrl+3 and has no
    // entry, while Test.Second is saved with an empty sequence, since without an entry its removal
    // could not be told from the default.
    QMap<QString, QString> expected;
    expected.insert(QStringLiteral("Test.First"), QStringLiteral("Shift+F4"));
    expected.insert(QStringLiteral("Test.Second"), QString());
    QCOMPARE(saved, expected);
}

void tst_ShortcutSettings::matchesAndRefill()
{
    // The page has no keywords to match before its widget is created for the first time.
    QVERIFY(!m_page->matches(QStringLiteral("keyboard")));
    QCOMPARE(m_page->id(), QStringLiteral("B.Keyboard"));
    QCOMPARE(m_page->category(), QStringLiteral("A.Core"));
    QCOMPARE(m_page->displayCategory(), QStringLiteral("Environment"));

    addAction("Test.First", Context("Global Context"), QKeySequence(QStringLiteral("Ctrl+1")));
    createPage();
    // The search ignores case and also finds parts of the keywords.
    for (const char *word : { "KEYBOARD", "shortcuts", "sequence", "Shortcut" })
        QVERIFY2(m_page->matches(QLatin1String(word)), word);
    QVERIFY(!m_page->matches(QStringLiteral("colour")));

    // A new command refills the list; edits that were not applied are lost.
    select(QStringLiteral("Test.First"));
    press({ Qt::Key_F4, Qt::NoModifier, QString() });
    addAction("Test.Second", Context("Global Context"));
    QCOMPARE(m_page->items().size(), 2);
    // The F4 stroke had made this "Ctrl+1, F4"; after the refill the record holds the command's
    // own key again.
    QCOMPARE(record(QStringLiteral("Test.First"))->m_key, QKeySequence(QStringLiteral("Ctrl+1")));

    // After finish the page no longer follows the command list, and keeps its keywords.
    m_page->finish();
    m_widget.reset();
    addAction("Test.Third", Context("Global Context"));
    // Registering Test.Third would have refilled the list if the page were still listening.
    QVERIFY(m_page->items().isEmpty());
    QVERIFY(m_page->matches(QStringLiteral("keyboard")));
}

QTEST_MAIN(tst_ShortcutSettings)

#include "tst_shortcutsettings.moc"
