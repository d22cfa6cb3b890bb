// The external tools menu: descriptions from the user's folder, the order within a category, the
// arrangement kept in the settings, user descriptions over preset ones, and rebuilding the menu
// with the records, actions and commands that stay. The core creates process-wide singletons, so
// this suite has its own executable.

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/externaltool.h>
#include <core/externaltoolmanager.h>
#include <core/icore.h>
#include <corestarter.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Core;
using Core::Internal::ExternalTool;

namespace {

// Creates the missing parent folders first. The result of mkpath is not looked at, since a missing
// folder makes open fail anyway. True means that the whole of bytes was accepted, not just a part
// of it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An empty category or a negative order leaves the element out, so description("b", "Bnone",
// "Cat") yields a tool with no order. The arguments are inserted unescaped and must not contain
// markup.
QByteArray description(
    const QByteArray &id, const QByteArray &name, const QByteArray &category, int order = -1)
{
    QByteArray xml = "<externaltool id=\"" + id + "\"><description>About " + name
        + "</description><displayname>" + name + "</displayname>";
    if (!category.isEmpty())
        xml += "<category>" + category + "</category>";
    if (order >= 0)
        xml += "<order>" + QByteArray::number(order) + "</order>";
    return xml + "<executable><path>true</path></executable></externaltool>";
}

// The entries of a menu as the user reads them: texts, "--" for a separator, submenus by title.
QStringList entries(QMenu *menu)
{
    QStringList result;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            result << QStringLiteral("--");
        else
            result << action->text();
    }
    return result;
}

// Looks the container up on each call, so a test sees the state after the latest rebuild. Null
// means that no such container is registered.
QMenu *externalMenu()
{
    ActionContainer *container
        = ActionManager::actionContainer(Id("Veltranix.Menu.Tools.External"));
    return container ? container->menu() : nullptr;
}

// The container id is a fixed prefix followed by the category name. Tests use the null result as
// proof that a category has no submenu.
QMenu *categoryMenu(const QString &name)
{
    ActionContainer *container
        = ActionManager::actionContainer(Id(QString("Tools.External.Category." + name)));
    return container ? container->menu() : nullptr;
}

} // namespace

// The tests share one running core and depend on their order. initTestCase prepares the files, the
// early tests read the resulting menu, unchangedSetKeepsActionsAndCommands moves tool "a" out of
// its category, emptiedCategoryLosesItsSubmenu empties another one, and arrangementIsStored
// expects the sum of these changes. The two tests on parseDirectory work on local maps and leave
// the manager alone.
class tst_ExternalToolManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void menuFromDescriptionsAndSettings();
    void externalMenuSitsInTools();
    void toolEntries();
    void userDescriptionOverridesPreset();
    void oddPresetFilesAreSkipped();
    void unchangedSetKeepsActionsAndCommands();
    void emptiedCategoryLosesItsSubmenu();
    void arrangementIsStored();

private:
    // Declared before m_core and therefore destroyed after it, so the folder outlives the core
    // that uses it.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
};

// Descriptions and settings are on disk before the core is initialized, so that startup finds
// them.
void tst_ExternalToolManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString tools = m_dir.filePath("config/veltranix/externaltools/");
    // File names and orders disagree on purpose: a has 2, b has none, c has 1. The expected
    // sequence Bnone, C1, A2 cannot come about from the file names.
    QVERIFY(writeFile(tools + "a.xml", description("a", "A2", "Cat", 2)));
    QVERIFY(writeFile(tools + "b.xml", description("b", "Bnone", "Cat")));
    QVERIFY(writeFile(tools + "c.xml", description("c", "C1", "Cat", 1)));
    QVERIFY(writeFile(tools + "m.xml", description("m", "Moved", "Cat", 5)));
    QVERIFY(writeFile(tools + "u.xml", description("u", "Uncat", "")));
    QVERIFY(writeFile(tools + "t.xml", description("t", "Twice", "Other")));
    // Two files with one id must end up as a single tool and a single menu entry.
    QVERIFY(writeFile(tools + "dup1.xml", description("dup", "Dup", "Dups")));
    QVERIFY(writeFile(tools + "dup2.xml", description("dup", "Dup", "Dups")));
    // Broken ones are skipped, the others still load.
    QVERIFY(
        writeFile(tools + "bad.xml", "<externaltool id=\"bad\"><order>z</order></externaltool>"));
    QVERIFY(writeFile(tools + "broken.xml", "<externaltool id=\"broken\"><displayname>"));
    // The content is a valid description, so only the file's extension can keep it out of the tool
    // list.
    QVERIFY(writeFile(tools + "notatool.txt", description("txt", "Text", "")));

    {
        // The inner scope destroys this QSettings, which writes its changes to the file, before
        // the core starts and reads it.
        QSettings settings(m_dir.filePath("config/Veltranix.ini"), QSettings::IniFormat);
        settings.beginGroup("ExternalTools");
        settings.beginGroup("OverrideCategories");
        // Maps a category to the ids of its tools. "ghost" has no description and must be passed
        // over, "t" is listed in two categories and must appear in both, and the long key stands
        // for tools without a category.
        const QMap<QString, QStringList> arrangement {
            { "NewCat", { "m", "ghost" } },
            { "Yankee", { "t" } },
            { "Zeta", { "t" } },
            { "SpecialEmptyCategoryForUncategorizedTools", { "u" } },
        };
        for (auto it = arrangement.cbegin(); it != arrangement.cend(); ++it) {
            // Each category becomes one settings array with a "Tool" value per entry. No size is
            // given, so QSettings derives it from the highest index written.
            settings.beginWriteArray(it.key());
            for (int i = 0; i < it.value().size(); ++i) {
                settings.setArrayIndex(i);
                settings.setValue("Tool", it.value().at(i));
            }
            settings.endArray();
        }
    }

    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
    QVERIFY(ExternalToolManager::instance());
}

void tst_ExternalToolManager::cleanupTestCase()
{
    // Stops the core explicitly while the temporary folder and the application object still exist.
    m_core.stop();
}

void tst_ExternalToolManager::menuFromDescriptionsAndSettings()
{
    QMenu *menu = externalMenu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString("&External"));
    // Category submenus in key order, then the uncategorized tools, then "Configure...". "Other"
    // lost its only tool to two stored categories; "NewCat" is named by no description.
    QCOMPARE(entries(menu),
        QStringList({ "Cat", "Dups", "NewCat", "Yankee", "Zeta", "Uncat", "--", "Configure..." }));
    QVERIFY(categoryMenu("Cat"));
    // Within a category: no order first, then ascending.
    QCOMPARE(entries(categoryMenu("Cat")), QStringList({ "Bnone", "C1", "A2" }));
    QCOMPARE(entries(categoryMenu("NewCat")), QStringList({ "Moved" }));
    QCOMPARE(entries(categoryMenu("Yankee")), QStringList({ "Twice" }));
    QCOMPARE(entries(categoryMenu("Zeta")), QStringList({ "Twice" }));
    QCOMPARE(entries(categoryMenu("Dups")), QStringList({ "Dup" }));
    QVERIFY(!categoryMenu("Other"));

    const QMap<QString, ExternalTool *> tools = ExternalToolManager::instance()->toolsById();
    // The keys of a QMap come sorted. Absent are bad and broken, whose files do not parse, txt
    // because of its extension, and ghost, which only the settings mention.
    QCOMPARE(tools.keys(), QStringList({ "a", "b", "c", "dup", "m", "t", "u" }));
    // The arrangement does not change a tool's own category.
    QCOMPARE(tools.value("m")->category(), QString("Cat"));
    // User descriptions have no preset.
    QVERIFY(!tools.value("a")->preset());
}

void tst_ExternalToolManager::externalMenuSitsInTools()
{
    ActionContainer *tools = ActionManager::actionContainer(Id("Veltranix.Menu.Tools"));
    QVERIFY(tools);
    // A submenu appears in its parent through its menuAction, so that is what has to be looked
    // for.
    QVERIFY(tools->menu()->actions().contains(externalMenu()->menuAction()));
}

void tst_ExternalToolManager::toolEntries()
{
    Command *command = ActionManager::command(Id("Tools.External.c"));
    QVERIFY(command);
    QVERIFY(command->context().contains("Global Context"));
    // Index 1 is C1, because Bnone has no order and takes index 0. This holds only while the
    // category is still as startup left it.
    QAction *entry = categoryMenu("Cat")->actions().at(1);
    QCOMPARE(entry->text(), QString("C1"));
    QCOMPARE(entry->toolTip(), QString("About C1"));
}

void tst_ExternalToolManager::userDescriptionOverridesPreset()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("user/p.xml"), description("p", "User P", "")));
    QVERIFY(writeFile(dir.filePath("preset/p.xml"), description("p", "Preset P", "Presets", 1)));
    QVERIFY(writeFile(dir.filePath("preset/q.xml"), description("q", "Preset Q", "Presets")));

    QMap<QString, QMultiMap<int, ExternalTool *>> categories;
    QMap<QString, ExternalTool *> tools;
    // The user's folder has to be read first: p is then known when the preset of the same id turns
    // up, and the preset is attached to it instead of becoming a tool. The last argument tells
    // whether the folder holds presets.
    ExternalToolManager::parseDirectory(dir.filePath("user"), &categories, &tools, false);
    ExternalToolManager::parseDirectory(dir.filePath("preset"), &categories, &tools, true);
    // A folder that does not exist adds nothing and leaves the maps as they are.
    ExternalToolManager::parseDirectory(dir.filePath("missing"), &categories, &tools, true);

    QCOMPARE(tools.keys(), QStringList({ "p", "q" }));
    ExternalTool *p = tools.value("p");
    QCOMPARE(p->displayName(), QString("User P"));
    QVERIFY(p->preset());
    QCOMPARE(p->preset()->displayName(), QString("Preset P"));
    // The preset's own category and order do not count for the user's tool.
    QCOMPARE(categories.value(QString()).values(), QList<ExternalTool *>({ p }));
    ExternalTool *q = tools.value("q");
    QVERIFY(q->preset());
    // A tool that comes from a preset file carries an equal but separate copy as its preset, so
    // changing the tool later leaves the preset's values available.
    QVERIFY(q->preset().data() != q);
    QVERIFY(*q->preset() == *q);
    QCOMPARE(categories.value("Presets").values(), QList<ExternalTool *>({ q }));
    // Both maps hold the same raw pointers, so the tools are deleted through one of them only.
    qDeleteAll(tools);
}

void tst_ExternalToolManager::oddPresetFilesAreSkipped()
{
    QTemporaryDir dir;
    const QString presets = dir.filePath("preset");
    QVERIFY(writeFile(presets + "/good.xml", description("good", "Good", "Presets")));
    // The link has a matching name but leads to a device that never ends, so reading it to the end
    // would not finish.
    QVERIFY(QFile::link("/dev/zero", presets + "/zero.xml"));
    // Opening a fifo for reading normally blocks until somebody writes. The fifo itself lacks the
    // .xml ending; the link below gives it a name that is picked up.
    QVERIFY(::mkfifo(QFile::encodeName(presets + "/fifo").constData(), 0600) == 0);
    QVERIFY(QFile::link(presets + "/fifo", presets + "/fifolink.xml"));
    QFile huge(presets + "/huge.xml");
    // Sets the size to 1 GiB without writing data, which takes little space on file systems with
    // sparse files.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();

    QMap<QString, QMultiMap<int, ExternalTool *>> categories;
    QMap<QString, ExternalTool *> tools;
    // Expected messages have to be announced before the call that emits them, and QtTest fails the
    // test if an announced one does not arrive.
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("Error while parsing external tool .*"
                           "zero.xml: .* is not a regular file"));
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("Error while parsing external tool .*"
                           "fifolink.xml: .* is not a regular file"));
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("Error while parsing external tool .*"
                           "huge.xml: .* is larger than"));
    ExternalToolManager::parseDirectory(presets, &categories, &tools, true);
    QCOMPARE(tools.keys(), QStringList({ "good" }));
    qDeleteAll(tools);
}

void tst_ExternalToolManager::unchangedSetKeepsActionsAndCommands()
{
    ExternalToolManager *manager = ExternalToolManager::instance();
    Command *command = ActionManager::command(Id("Tools.External.a"));
    QVERIFY(command);
    QAction *entry = command->action();
    const QMap<QString, ExternalTool *> before = manager->toolsById();
    const QStringList menuBefore = entries(externalMenu());

    // Hands the manager its own records back. Since the pointers are the same, nothing may be
    // deleted or created anew.
    manager->setToolsByCategory(manager->toolsByCategory());

    // Compares pointers, so the records must be the very same objects and not just equal ones.
    QCOMPARE(manager->toolsById(), before);
    QCOMPARE(ActionManager::command(Id("Tools.External.a")), command);
    QCOMPARE(command->action(), entry);
    QCOMPARE(entries(externalMenu()), menuBefore);
    QVERIFY(categoryMenu("Cat")->actions().contains(entry));

    // A tool that moves to another category keeps its entry too.
    QMap<QString, QList<ExternalTool *>> map = manager->toolsByCategory();
    // map is a local copy; the manager learns of the move only through setToolsByCategory. The
    // move also stays in force for the following tests.
    map["Cat"].removeAll(before.value("a"));
    map[QString()].append(before.value("a"));
    manager->setToolsByCategory(map);
    QCOMPARE(command->action(), entry);
    QVERIFY(externalMenu()->actions().contains(entry));
    QCOMPARE(entries(categoryMenu("Cat")), QStringList({ "Bnone", "C1" }));
}

void tst_ExternalToolManager::emptiedCategoryLosesItsSubmenu()
{
    ExternalToolManager *manager = ExternalToolManager::instance();
    QMap<QString, QList<ExternalTool *>> map = manager->toolsByCategory();
    QVERIFY(map.contains("NewCat"));
    // QPointer turns null when the menu is destroyed, so the test can tell a deleted submenu from
    // one that is merely no longer registered.
    QPointer<QMenu> newCat = categoryMenu("NewCat");
    QVERIFY(newCat);
    ExternalTool *moved = map.take("NewCat").first();
    map["Cat"].append(moved);
    // A replaced record drops the old one; its successor gets a new entry.
    ExternalTool *oldU = manager->toolsById().value("u");
    auto newU = new ExternalTool(*oldU);
    newU->setDisplayName("New U");
    // Replacing in place keeps u ahead of a, which the previous test appended. arrangementIsStored
    // relies on that sequence.
    map[QString()].replace(map[QString()].indexOf(oldU), newU);

    // From here on oldU must not be used, as the manager no longer has a place for it.
    manager->setToolsByCategory(map);
    QVERIFY(!categoryMenu("NewCat"));
    QVERIFY(!newCat);
    QCOMPARE(entries(categoryMenu("Cat")), QStringList({ "Bnone", "C1", "Moved" }));
    QCOMPARE(manager->toolsById().value("u"), newU);
    QVERIFY(entries(externalMenu()).contains("New U"));
    QVERIFY(!entries(externalMenu()).contains("Uncat"));
    // The command id is built from the tool's id, which did not change, so the same id now has to
    // lead to the new entry.
    QCOMPARE(ActionManager::command(Id("Tools.External.u"))->action()->text(), QString("New U"));
}

void tst_ExternalToolManager::arrangementIsStored()
{
    ExternalToolManager *manager = ExternalToolManager::instance();
    manager->writeSettings();
    QSettings *settings = ICore::settings();
    settings->beginGroup("ExternalTools/OverrideCategories");
    // "NewCat" was in the settings file at startup. Its absence shows that writing removes old
    // groups and does not just add to them.
    QCOMPARE(settings->childGroups(),
        QStringList(
            { "Cat", "Dups", "SpecialEmptyCategoryForUncategorizedTools", "Yankee", "Zeta" }));
    QStringList uncategorized;
    const int n = settings->beginReadArray("SpecialEmptyCategoryForUncategorizedTools");
    for (int i = 0; i < n; ++i) {
        settings->setArrayIndex(i);
        uncategorized << settings->value("Tool").toString();
    }
    settings->endArray();
    // The settings object belongs to the core and is shared, so a group left open would be
    // prefixed to the keys of later accesses.
    settings->endGroup();
    QCOMPARE(uncategorized, QStringList({ "u", "a" }));

    // Read back into the empty category.
    QMap<QString, QList<ExternalTool *>> map;
    const QMap<QString, ExternalTool *> tools = manager->toolsById();
    // Starts with "a" in the wrong place. The stored arrangement has to take it out of "Cat" and
    // put it after u, with the special key turned back into the empty category.
    map["Cat"] = { tools.value("a") };
    ExternalToolManager::readSettings(tools, &map);
    QCOMPARE(map.value(QString()), QList<ExternalTool *>({ tools.value("u"), tools.value("a") }));
    QVERIFY(!map.contains("Cat") || !map.value("Cat").contains(tools.value("a")));
}

// The suite works with real menus, which are widgets and need a full QApplication, unlike the
// suite for a single description.
QTEST_MAIN(tst_ExternalToolManager)

#include "tst_externaltoolmanager.moc"
