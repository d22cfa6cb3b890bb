/*
 * Checks the reader and writer of keyboard shortcut schemes against real files in a temporary
 * directory. The writing tests build ShortcutItem objects through item(), export them and compare
 * the text on disk. The reading tests put hand-made XML through writeFile(), import it and compare
 * the resulting map from command id to key sequence. A last test joins both directions. Registered
 * commands live as long as the test object, while the items are deleted after each test function
 * or data row.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/commandsfile.h>
#include <core/dialogs/shortcutsettings.h>

#include <modulix/pluginmanager.h>

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

using KeyMap = QMap<QString, QKeySequence>;
// Lets QVariant carry the map, which addColumn and QFETCH need. The alias is needed too: a comma
// between template arguments would split the macro's argument.
Q_DECLARE_METATYPE(KeyMap)

class tst_CommandsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void writesScheme_data();
    void writesScheme();
    void writeFailureSaysWhy();
    void readsTolerantly_data();
    void readsTolerantly();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void unparsableKeyIsLeftOutWithWarning();
    void roundTripKeepsEveryBinding();

private:
    ShortcutItem *item(const char *id, const QKeySequence &key);
    QString writeFile(const QByteArray &contents);

    // Declared first, so it is destroyed last and the directory stays until the managers below it
    // are gone.
    QTemporaryDir m_dir;
    std::unique_ptr<Modulix::PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    QList<QAction *> m_actions;
    // Owned here; cleanup() deletes them, so a pointer returned by item() is valid only within the
    // current test or data row.
    QList<ShortcutItem *> m_items;
};

void tst_CommandsFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The writer puts the application version into its comment line, and the pattern in
    // writesScheme() expects exactly 2.5.81. Change both together.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.81"));
    // The plugin manager comes first. As members are destroyed in reverse order of declaration, it
    // also outlives the action manager.
    m_pluginManager.reset(new Modulix::PluginManager);
    m_actionManager.reset(new ActionManager);
}

void tst_CommandsFile::cleanup()
{
    // qDeleteAll() leaves the dangling pointers in the list, so without the clear() the next
    // cleanup would delete them again.
    qDeleteAll(m_items);
    m_items.clear();
}

// Commands survive from one test to the next, so an action is registered only when the id is still
// unknown; "Veltranix.Open", used by several tests, reuses its command. The key goes into the new
// item alone, not into the command, so tests can give the same id different keys.
ShortcutItem *tst_CommandsFile::item(const char *id, const QKeySequence &key)
{
    Command *cmd = ActionManager::command(Id(id));
    if (!cmd) {
        // The test object is the parent, so the action is deleted with it, after the member
        // holding the action manager.
        auto *action = new QAction(QString::fromLatin1(id), this);
        m_actions.append(action);
        cmd = ActionManager::registerAction(action, Id(id), Context("Global Context"));
    }
    auto *item = new ShortcutItem;
    item->m_cmd = cmd;
    item->m_key = key;
    m_items.append(item);
    return item;
}

QString tst_CommandsFile::writeFile(const QByteArray &contents)
{
    // The counter outlives the call, so each input gets a new name: in1.kms, then in2.kms. No test
    // reads what an earlier one left behind.
    static int counter = 0;
    const QString fileName = m_dir.filePath(QStringLiteral("in%1.kms").arg(++counter));
    QFile f(fileName);
    if (f.open(QIODevice::WriteOnly))
        f.write(contents);
    // The local QFile closes on return, which flushes the contents before the caller's import
    // opens the same path.
    return fileName;
}

// The fixed start of an exported file. The comment line with version and time follows it, and the
// mapping follows that.
static const char header[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE KeyboardMappingScheme>\n";

// "body" is what remains after the header and the comment line. It is compared literally, so
// indentation, attribute quoting and the final newline all count.
void tst_CommandsFile::writesScheme_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("body");

    QTest::newRow("no items") << QStringList() << QStringList() << QStringLiteral("<mapping/>\n");
    // The empty string becomes an empty key sequence, which must be written as a shortcut element
    // without a key child, not dropped. A chord stays one value, its parts joined by a comma and a
    // space.
    QTest::newRow("keys, cleared keys and chords")
        << QStringList({ QStringLiteral("Veltranix.Open"), QStringLiteral("Veltranix.Close"),
               QStringLiteral("Veltranix.Comment") })
        << QStringList(
               { QStringLiteral("Ctrl+Shift+S"), QString(), QStringLiteral("Ctrl+K, Ctrl+C") })
        << QStringLiteral("<mapping>\n"
                          " <shortcut id=\"Veltranix.Open\">\n"
                          "  <key value=\"Ctrl+Shift+S\"/>\n"
                          " </shortcut>\n"
                          " <shortcut id=\"Veltranix.Close\"/>\n"
                          " <shortcut id=\"Veltranix.Comment\">\n"
                          "  <key value=\"Ctrl+K, Ctrl+C\"/>\n"
                          " </shortcut>\n"
                          "</mapping>\n");
    // Covers the four characters that are escaped inside the attribute: <, ", & and >.
    QTest::newRow("escaped id") << QStringList(QStringLiteral("Test.<\"&>"))
                                << QStringList(QStringLiteral("F5"))
                                << QStringLiteral("<mapping>\n"
                                                  " <shortcut id=\"Test.&lt;&quot;&amp;&gt;\">\n"
                                                  "  <key value=\"F5\"/>\n"
                                                  " </shortcut>\n"
                                                  "</mapping>\n");
}

void tst_CommandsFile::writesScheme()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, keys);
    QFETCH(QString, body);

    QList<ShortcutItem *> items;
    for (int i = 0; i < ids.size(); ++i)
        items << item(ids.at(i).toUtf8().constData(), QKeySequence::fromString(keys.at(i)));

    const QString fileName = m_dir.filePath(QStringLiteral("out.kms"));
    QString error;
    QVERIFY2(CommandsFile(fileName).exportCommands(items, &error), qPrintable(error));

    QFile f(fileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The time of writing can't be known in advance, so only its shape is matched. The ^ requires
    // the comment to stand directly after the header.
    const QRegularExpression comment(
        QStringLiteral("^<!-- Written by Veltranix 2\\.5\\.81, "
                       "\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\. -->\n"));
    QVERIFY2(text.startsWith(QLatin1String(header)), qPrintable(text));
    // Cutting by the byte count works because the header is plain ASCII: one byte is one QString
    // character.
    const QString rest = text.mid(int(qstrlen(header)));
    const QRegularExpressionMatch match = comment.match(rest);
    QVERIFY2(match.hasMatch(), qPrintable(rest));
    QCOMPARE(rest.mid(match.capturedLength()), body);
}

void tst_CommandsFile::writeFailureSaysWhy()
{
    // Nothing creates missing-dir, so the file can't be opened for writing there.
    const QString fileName = m_dir.filePath(QStringLiteral("missing-dir/out.kms"));
    QString error;
    QVERIFY(
        !CommandsFile(fileName).exportCommands({ item("Veltranix.Open", QKeySequence()) }, &error));
    // The message has to name the file; a bare failure text would not pass.
    QVERIFY2(error.contains(QLatin1String("out.kms")), qPrintable(error));
    QVERIFY(!QFile::exists(fileName));
}

// Builds an expected map from "id=keys" strings, split at the first '='. For "A.One=F2" the index
// is 5, giving "A.One" and "F2". "A.One=" still makes an entry, with an empty sequence. Each
// string needs its '='.
static KeyMap keys(const QStringList &pairs)
{
    KeyMap map;
    for (const QString &pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        map.insert(pair.left(eq), QKeySequence::fromString(pair.mid(eq + 1)));
    }
    return map;
}

// The rows list input that is accepted although it is unusual. "assertFires" marks those where the
// reader logs a failed check and stops, keeping what it had read up to then.
void tst_CommandsFile::readsTolerantly_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<KeyMap>("expected");
    QTest::addColumn<bool>("assertFires");

    QTest::newRow("plain scheme") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE KeyboardMappingScheme><mapping>"
        "<shortcut id=\"A.One\"><key value=\"Ctrl+Shift+S\"/></shortcut>"
        "<shortcut id=\"A.Two\"><key value=\"Ctrl+K, Ctrl+C\"/></shortcut>"
        "</mapping>") << keys({ "A.One=Ctrl+Shift+S", "A.Two=Ctrl+K, Ctrl+C" })
                                  << false;
    QTest::newRow("no declaration, other document type") << QByteArray(
        "<!DOCTYPE Other><mapping><shortcut id=\"A.One\"><key value=\"F2\"/>"
        "</shortcut></mapping>") << keys({ "A.One=F2" }) << false;
    QTest::newRow("other root element")
        << QByteArray("<keymap><shortcut id=\"A.One\"><key value=\"F2\"/></shortcut></keymap>")
        << keys({ "A.One=F2" }) << false;
    // Neither the name of the root nor its presence as a wrapper matters; a shortcut element
    // counts wherever it stands.
    QTest::newRow("shortcut as the root")
        << QByteArray("<shortcut id=\"A.One\"><key value=\"F2\"/></shortcut>")
        << keys({ "A.One=F2" }) << false;
    // A key belongs to the shortcut around it even with another element in between, as with
    // "deeper" and F4.
    QTest::newRow("nested and unknown elements and attributes")
        << QByteArray("<mapping extra=\"1\"><group><shortcut id=\"A.One\" x=\"y\">"
                      "<note/><key value=\"F3\" other=\"z\"/></shortcut></group>"
                      "<unknown><shortcut id=\"A.Two\"><deeper><key value=\"F4\"/></deeper>"
                      "</shortcut></unknown></mapping>")
        << keys({ "A.One=F3", "A.Two=F4" }) << false;
    QTest::newRow("later entry wins")
        << QByteArray("<mapping><shortcut id=\"A.One\"><key value=\"F5\"/></shortcut>"
                      "<shortcut id=\"A.One\"><key value=\"F6\"/></shortcut></mapping>")
        << keys({ "A.One=F6" }) << false;
    // The three spellings give an entry with an empty sequence. A cleared binding is thus distinct
    // from an id that is absent from the map.
    QTest::newRow("cleared keys: no key, empty value, no value")
        << QByteArray("<mapping><shortcut id=\"A.One\"/>"
                      "<shortcut id=\"A.Two\"><key value=\"\"/></shortcut>"
                      "<shortcut id=\"A.Three\"><key/></shortcut></mapping>")
        << keys({ "A.One=", "A.Two=", "A.Three=" }) << false;
    // A.One is closed when F8 arrives, so no id is current and the check fires. F7 is kept, and
    // A.Two is not read although it is well formed.
    QTest::newRow("key before any shortcut stops reading") << QByteArray(
        "<mapping><shortcut id=\"A.One\"><key value=\"F7\"/></shortcut>"
        "<key value=\"F8\"/><shortcut id=\"A.Two\"><key value=\"F9\"/></shortcut>"
        "</mapping>") << keys({ "A.One=F7" }) << true;
    QTest::newRow("shortcut without id stops reading")
        << QByteArray("<mapping><shortcut><key value=\"F7\"/></shortcut>"
                      "<shortcut id=\"A.Two\"><key value=\"F9\"/></shortcut></mapping>")
        << KeyMap() << true;
    // The first key uses up the current id, so F8 meets an empty one and trips the same check. F7
    // stays bound to A.One.
    QTest::newRow("second key of one shortcut stops reading") << QByteArray(
        "<mapping><shortcut id=\"A.One\"><key value=\"F7\"/><key value=\"F8\"/>"
        "</shortcut><shortcut id=\"A.Two\"><key value=\"F9\"/></shortcut>"
        "</mapping>") << keys({ "A.One=F7" }) << true;
}

void tst_CommandsFile::readsTolerantly()
{
    QFETCH(QByteArray, contents);
    QFETCH(KeyMap, expected);
    QFETCH(bool, assertFires);

    // Swallows the expected warning and fails the test if it doesn't appear. The text must match
    // exactly, position included, so moving that check within commandsfile means updating this
    // string.
    if (assertFires)
        QTest::ignoreMessage(QtWarningMsg,
            "\"!currentId.isEmpty()\" in file actionmanager/commandsfile, line 111");
    QString error;
    QStringList warnings;
    const KeyMap result = CommandsFile(writeFile(contents)).importCommands(&error, &warnings);
    // Stopping early counts neither as an error nor as a warning for the caller; the shorter map
    // is its only trace in the results.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(warnings.isEmpty());
    QCOMPARE(result, expected);
}

// Here the XML itself is broken. Several rows begin with a complete A.One entry, to show that a
// refused file yields an empty map rather than the part read before the break.
void tst_CommandsFile::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("contents");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not XML") << QByteArray("Ctrl+S = Veltranix.Save\n");
    QTest::newRow("truncated") << QByteArray(
        "<mapping><shortcut id=\"A.One\"><key value=\"F2\"/></shortcut>"
        "<shortcut id=\"A.Two\"><key val");
    QTest::newRow("unclosed root")
        << QByteArray("<mapping><shortcut id=\"A.One\"><key value=\"F2\"/></shortcut>");
    QTest::newRow("mismatched tags")
        << QByteArray("<mapping><shortcut id=\"A.One\"><key value=\"F2\"/></shortcut>"
                      "<shortcut id=\"A.Two\"></key></mapping>");
}

void tst_CommandsFile::refusesBrokenFiles()
{
    QFETCH(QByteArray, contents);

    QString error;
    const KeyMap result = CommandsFile(writeFile(contents)).importCommands(&error);
    QVERIFY2(!error.isEmpty(), "a refused file says why");
    QCOMPARE(result, KeyMap());

    // A file that cannot be opened is refused the same way.
    error.clear();
    // The error is cleared first, so the check below can't pass on the message left by the first
    // import.
    QCOMPARE(
        CommandsFile(m_dir.filePath(QStringLiteral("none.kms"))).importCommands(&error), KeyMap());
    QVERIFY(!error.isEmpty());
}

// An unknown key name drops only its own entry: A.One is missing from the map instead of being
// cleared, A.Two is still read, and the error stays empty. The warning must name both the id and
// the rejected text.
void tst_CommandsFile::unparsableKeyIsLeftOutWithWarning()
{
    const QByteArray contents("<mapping><shortcut id=\"A.One\"><key value=\"Ctrl+Blorp\"/>"
                              "</shortcut><shortcut id=\"A.Two\"><key value=\"F2\"/></shortcut>"
                              "</mapping>");
    QString error;
    QStringList warnings;
    const KeyMap result = CommandsFile(writeFile(contents)).importCommands(&error, &warnings);
    QVERIFY(error.isEmpty());
    QCOMPARE(result, keys({ "A.Two=F2" }));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QLatin1String("A.One"))
            && warnings.first().contains(QLatin1String("Ctrl+Blorp")),
        qPrintable(warnings.first()));
}

void tst_CommandsFile::roundTripKeepsEveryBinding()
{
    // Chosen for what could get lost as text: a cleared key, chords of two and of four parts (the
    // most a QKeySequence holds), a shifted symbol, and a lone comma, which is also the separator
    // between chord parts.
    const QList<ShortcutItem *> items = {
        item("Veltranix.Open", QKeySequence(Qt::CTRL + Qt::Key_O)),
        item("Veltranix.Close", QKeySequence()),
        item("Veltranix.Comment", QKeySequence(Qt::CTRL + Qt::Key_K, Qt::CTRL + Qt::Key_C)),
        item("Veltranix.Find", QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_F)),
        item("Veltranix.Symbol", QKeySequence(Qt::ALT + Qt::Key_Exclam)),
        item("Veltranix.Four",
            QKeySequence(Qt::Key_F1, Qt::Key_F2, Qt::META + Qt::Key_F3, Qt::Key_Space)),
        item("Plain", QKeySequence(Qt::Key_Comma)),
    };
    const QString fileName = m_dir.filePath(QStringLiteral("roundtrip.kms"));
    QString error;
    QVERIFY2(CommandsFile(fileName).exportCommands(items, &error), qPrintable(error));

    KeyMap expected;
    // The ids are taken from the commands themselves, so the cleared "Veltranix.Close" is expected
    // back as an entry with an empty sequence.
    for (const ShortcutItem *i : items)
        expected.insert(i->m_cmd->id().toString(), i->m_key);
    QCOMPARE(CommandsFile(fileName).importCommands(&error), expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QTEST_MAIN(tst_CommandsFile)

#include "tst_commandsfile.moc"
