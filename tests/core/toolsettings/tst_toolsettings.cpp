// The "External Tools" options page: the form over the current tool, and what applying it
// writes, rewrites and deletes among the user's description files, and hands to the manager.
// The core creates process-wide singletons, so this suite has its own executable.

#include <core/dialogs/externaltoolconfig.h>
#include <core/dialogs/externaltoolmodel.h>
#include <core/externaltool.h>
#include <core/externaltoolmanager.h>
#include <core/icore.h>
#include <core/outputpanemanager.h>
#include <core/outputwindow.h>
#include <core/toolsettings.h>
#include <corestarter.h>
#include <modaldialoganswerer.h>
#include <utils/pathchooser.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

namespace {

// The caller owns the returned tool, which is why most uses wrap it in a unique_ptr. Null means
// that the file could not be read as a tool.
ExternalTool *readTool(const QString &fileName)
{
    return ExternalTool::fromFile(fileName);
}

// Creates missing parent folders and replaces an existing file. The result of mkpath() needs no
// check, since opening fails if the folder is not there.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The page object, the manager and the user folder live through the whole suite, while init()
// builds a new form for each case. Edits go from the form into the model's copies, and apply()
// takes them on to the files and the manager. The order of the cases matters: movingTools() leaves
// "Mine" uncategorized and "Sort" under "Own", and later cases look for "Mine" there. Between
// cases, mine.xml is the one file in the user folder.
class tst_ToolSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pageIdentityAndSearch();
    void formShowsAndCommitsTheCurrentTool();
    void unchangedApplyKeepsEverything();
    void newToolsGetIdsAndFiles();
    void editedPresetGetsAUserFileAndResetDeletesIt();
    void removedUserToolLosesItsFile();
    void movingTools();
    void toolInTwoCategoriesIsOneTool();
    void writeFailureIsReported();
    void removingAToolWhoseFileIsGone();
    void freeFileNameSearchEnds();

private:
    // Text of the output window to which the page reports failures. cleanup() empties it, so a
    // case sees its own messages alone.
    QString messages() const
    {
        return Internal::OutputPaneManager::instance()->findChild<OutputWindow *>()->toPlainText();
    }
    // The same folder that initTestCase() fills under m_dir before the core starts; the two paths
    // have to agree.
    QString userDir() const { return ICore::userResourcePath() + "/externaltools"; }
    // Lists plain files sorted by name, so the result can be compared with a fixed list. A
    // directory called mine.xml, as in the write failure case, would not show up.
    QStringList userFiles() const { return QDir(userDir()).entryList(QDir::Files, QDir::Name); }
    QModelIndex toolIndex(const QString &category, const QString &displayName) const;
    void select(const QModelIndex &index);
    // The page's working copy of a tool, which carries edits before they are applied. Compare
    // managerTool().
    ExternalTool *pageTool(const QString &category, const QString &displayName) const;
    // The manager's own record, which changes on apply. Null for an unknown id, which is how the
    // cases check that a tool is gone.
    ExternalTool *managerTool(const QString &id) const
    {
        return ExternalToolManager::instance()->toolsById().value(id);
    }

    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    ToolSettings *m_page = nullptr;
    // Stands for the options dialog: resetting it destroys the form created under it.
    std::unique_ptr<QWidget> m_parent;
    // Belongs to m_parent and dangles after m_parent.reset() until init() sets it again. Pointers
    // taken from it, such as its ui() or model(), go stale at the same time.
    ExternalToolConfig *m_config = nullptr;
};

void tst_ToolSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString user = m_dir.filePath("config/veltranix/externaltools/");
    // Written before the core is initialized, because the manager reads the user folder during
    // startup and would not know the tool otherwise.
    QVERIFY(writeFile(user + "mine.xml",
        "<externaltool id=\"mine\"><displayname>Mine</displayname><category>Own</category>"
        "<executable><path>echo</path><arguments>hi</arguments></executable></externaltool>"));
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());

    // Preset tools as the manager holds them after reading the installed folder.
    QVERIFY(writeFile(m_dir.filePath("preset/sort.xml"),
        "<externaltool id=\"sort\"><displayname>Sort</displayname><category>Text</category>"
        "<executable><path>sort</path></executable></externaltool>"));
    ExternalTool *sort = ExternalTool::fromFile(m_dir.filePath("preset/sort.xml"), &error);
    QVERIFY2(sort, qPrintable(error));
    // The preset is a separate copy of the tool as installed. Its presence marks the tool as a
    // preset one, and Reset goes back to it after edits.
    sort->setPreset(QSharedPointer<ExternalTool>(new ExternalTool(*sort)));
    // setToolsByCategory() takes the complete arrangement, so the change starts from the current
    // map. Passing a map with just "Sort" would drop "Mine".
    QMap<QString, QList<ExternalTool *>> map = ExternalToolManager::instance()->toolsByCategory();
    map["Text"].append(sort);
    ExternalToolManager::instance()->setToolsByCategory(map);

    m_page = new ToolSettings;
}

void tst_ToolSettings::cleanupTestCase()
{
    // The page goes while the core it works with is still running.
    delete m_page;
    m_core.stop();
}

// Runs before each case. Some cases also call it by hand, after m_parent.reset(), when they have
// changed the manager directly: an existing form keeps its own copies and would not see the
// change.
void tst_ToolSettings::init()
{
    m_parent.reset(new QWidget);
    m_config = qobject_cast<ExternalToolConfig *>(m_page->createPage(m_parent.get()));
    QVERIFY(m_config);
}

void tst_ToolSettings::cleanup()
{
    // The page is told to finish while its widget still exists; the widget goes with its parent on
    // the next line.
    m_page->finish();
    m_parent.reset();
    Internal::OutputPaneManager::instance()->findChild<OutputWindow *>()->clear();
}

QModelIndex tst_ToolSettings::toolIndex(const QString &category, const QString &displayName) const
{
    ExternalToolModel *model = m_config->model();
    // Takes the category's row from its position among the map's sorted keys, so it relies on the
    // model listing categories in that order. The empty name sorts first, which makes row 0 the
    // uncategorized tools.
    const QModelIndex categoryIndex = model->index(model->tools().keys().indexOf(category), 0);
    for (int row = 0; row < model->rowCount(categoryIndex); ++row) {
        const QModelIndex index = model->index(row, 0, categoryIndex);
        // The first tool with that name wins. With two called "New Tool", the second can be
        // reached only after the first was removed.
        if (index.data().toString() == displayName)
            return index;
    }
    return QModelIndex();
}

void tst_ToolSettings::select(const QModelIndex &index)
{
    // Goes through the selection model as a click would, because the change of the current row is
    // what stores the form into the old tool and shows the new one.
    m_config->ui()->toolTree->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect);
}

ExternalTool *tst_ToolSettings::pageTool(const QString &category, const QString &displayName) const
{
    return m_config->model()->toolForIndex(toolIndex(category, displayName));
}

void tst_ToolSettings::pageIdentityAndSearch()
{
    ToolSettings fresh;
    QCOMPARE(fresh.id(), QString("C.ExternalTools"));
    QCOMPARE(fresh.displayName(), QString("External Tools"));
    QCOMPARE(fresh.category(), QString("A.Core"));
    QCOMPARE(fresh.displayCategory(), QString("Environment"));
    // The searchable words are gathered when the page is created, so a page without a widget
    // matches nothing.
    QVERIFY(!fresh.matches("directory")); // nothing before the page was made
    QVERIFY(m_page->matches("DIRECTORY"));
    QVERIFY(!m_page->matches("standard")); // tool tips do not count
}

void tst_ToolSettings::formShowsAndCommitsTheCurrentTool()
{
    Ui::ExternalToolConfig *ui = m_config->ui();
    // Nothing is selected in a new form, so there is no tool to edit, remove or reset.
    QVERIFY(!ui->infoWidget->isEnabled());
    QVERIFY(!ui->removeButton->isEnabled());
    QVERIFY(!ui->revertButton->isEnabled());
    QCOMPARE(ui->outputBehavior->count(), 3);
    QCOMPARE(ui->outputBehavior->itemText(2), QString("Replace Selection"));
    // The property marks fields in which variables may be used. The executable and the input are
    // run or passed on, so they have it; the description is just shown.
    QCOMPARE(ui->executable->lineEdit()->property("Veltranix.VariableSupport").toBool(), true);
    QCOMPARE(ui->inputText->property("Veltranix.VariableSupport").toBool(), true);
    QVERIFY(!ui->description->property("Veltranix.VariableSupport").toBool());

    const QModelIndex mine = toolIndex("Own", "Mine");
    select(mine);
    QVERIFY(ui->infoWidget->isEnabled());
    QVERIFY(ui->removeButton->isEnabled());
    QVERIFY(!ui->revertButton->isEnabled());
    QCOMPARE(ui->executable->rawPath(), QString("echo"));
    // Compares by value: the page works on a copy, so the two are different objects with equal
    // content.
    QCOMPARE(ui->arguments->text(), QString("hi"));
    // Showing a tool does not change it.
    QVERIFY(*pageTool("Own", "Mine") == *managerTool("mine"));

    ui->arguments->setText("changed");
    ui->outputBehavior->setCurrentIndex(2);
    // Leaving the tool is what commits the form. Index 2 of the output box, "Replace Selection",
    // has to arrive as ExternalTool::ReplaceSelection.
    select(toolIndex("Text", "Sort"));
    QCOMPARE(pageTool("Own", "Mine")->arguments(), QString("changed"));
    QCOMPARE(pageTool("Own", "Mine")->outputMode(), ExternalTool::ReplaceSelection);
    QVERIFY(!ui->removeButton->isEnabled()); // a preset tool
    QVERIFY(!ui->revertButton->isEnabled());
    // The manager keeps its own records until apply.
    QCOMPARE(managerTool("mine")->arguments(), QString("hi"));
}

void tst_ToolSettings::unchangedApplyKeepsEverything()
{
    // The map holds pointers, so the comparison after apply() asks for the very same records, not
    // for equal ones made anew.
    const QMap<QString, ExternalTool *> before = ExternalToolManager::instance()->toolsById();
    const QDateTime written = QFileInfo(userDir() + "/mine.xml").lastModified();
    // Selecting one tool and then the other stores an untouched form back into the first, which
    // must not count as an edit.
    select(toolIndex("Own", "Mine"));
    select(toolIndex("Text", "Sort"));
    m_config->model()->addCategory(); // an empty category is not passed on
    m_page->apply();
    QCOMPARE(ExternalToolManager::instance()->toolsById(), before);
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
    QCOMPARE(QFileInfo(userDir() + "/mine.xml").lastModified(), written);
    QVERIFY(!ExternalToolManager::instance()->toolsByCategory().contains("New Category"));
    // The arrangement is stored at once.
    QSettings settings(ICore::settings()->fileName(), QSettings::IniFormat);
    // QSettings arrays count from 1, so this is the first tool listed under "Text".
    QCOMPARE(
        settings.value("ExternalTools/OverrideCategories/Text/1/Tool").toString(), QString("sort"));
}

void tst_ToolSettings::newToolsGetIdsAndFiles()
{
    ExternalToolModel *model = m_config->model();
    // A file of that name is already there: the second new tool must not take it.
    QVERIFY(writeFile(userDir() + "/New_Tool1.xml", "taken"));
    // Row 0 is the uncategorized group. Both tools get the name "New Tool", so the ids have to be
    // told apart by a number.
    model->addTool(model->index(0, 0));
    model->addTool(model->index(0, 0));
    const QModelIndex grep = model->addTool(model->index(0, 0));
    QVERIFY(model->setData(grep, QString("Grep (all)")));
    m_page->apply();

    // The id comes from the display name, with an underscore for each character that does not fit:
    // "New Tool" gives New_Tool, and the second one New_Tool1. File names follow the id.
    QCOMPARE(managerTool("New_Tool")->fileName(), userDir() + "/New_Tool.xml");
    QVERIFY(managerTool("New_Tool1"));
    const QString second = managerTool("New_Tool1")->fileName();
    // New_Tool1.xml is taken, so further digits are put between the id and the extension. Which
    // ones is left open; the folder is escaped because it may hold characters special in a
    // pattern.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                    QRegularExpression::escape(userDir()) + "/New_Tool1\\d+\\.xml"))
                 .match(second)
                 .hasMatch(),
        qPrintable(second));
    // The blank and both brackets of "Grep (all)" become one underscore each: Grep, two
    // underscores, all, and one at the end.
    QVERIFY(managerTool("Grep__all_"));
    const std::unique_ptr<ExternalTool> back(readTool(userDir() + "/Grep__all_.xml"));
    QVERIFY(back);
    QCOMPARE(back->displayName(), QString("Grep (all)"));
    QCOMPARE(back->id(), QString("Grep__all_"));

    // A second apply without edits writes nothing more.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(userDir() + "/New_Tool.xml");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const QMap<QString, ExternalTool *> before = ExternalToolManager::instance()->toolsById();
    m_page->apply();
    QCOMPARE(ExternalToolManager::instance()->toolsById(), before);
    QCOMPARE(QFileInfo(userDir() + "/New_Tool.xml").lastModified(), written);

    // Remove them again for the later cases.
    for (const QString &name : QStringList({ "New Tool", "New Tool", "Grep (all)" })) {
        // The name "New Tool" stands twice in the list because each lookup finds the first one
        // left.
        select(toolIndex(QString(), name));
        m_config->ui()->removeButton->click();
    }
    m_page->apply();
    // This file was made by the case itself and belongs to no tool, so apply() leaves it alone and
    // it has to be deleted by hand.
    QFile::remove(userDir() + "/New_Tool1.xml");
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
}

void tst_ToolSettings::editedPresetGetsAUserFileAndResetDeletesIt()
{
    Ui::ExternalToolConfig *ui = m_config->ui();
    select(toolIndex("Text", "Sort"));
    ui->arguments->setText("-r");
    m_page->apply();
    // An edited preset is saved under its own file name in the user folder, which leaves the
    // installed file untouched as the state to return to.
    QCOMPARE(userFiles(), QStringList({ "mine.xml", "sort.xml" }));
    QCOMPARE(managerTool("sort")->fileName(), userDir() + "/sort.xml");
    QCOMPARE(managerTool("sort")->arguments(), QString("-r"));
    // The edited tool has to keep its preset; without it, Reset would have nothing to go back to
    // and the button would stay grey.
    QVERIFY(managerTool("sort")->preset());
    QVERIFY(ui->revertButton->isEnabled());

    // Edited again: the same user file is rewritten.
    ui->arguments->setText("-n");
    m_page->apply();
    QCOMPARE(userFiles(), QStringList({ "mine.xml", "sort.xml" }));
    std::unique_ptr<ExternalTool> back(readTool(userDir() + "/sort.xml"));
    QCOMPARE(back->arguments(), QString("-n"));

    // Reset: Reset goes grey, and applying deletes the user file and writes nothing.
    ui->revertButton->click();
    QVERIFY(!ui->revertButton->isEnabled());
    QCOMPARE(ui->arguments->text(), QString());
    m_page->apply();
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
    // After the reset the record points to the installed file again. If it kept the path of the
    // deleted user file, a later removal or save would look in the wrong place.
    QCOMPARE(managerTool("sort")->fileName(), m_dir.filePath("preset/sort.xml"));
    QVERIFY(QFile::exists(m_dir.filePath("preset/sort.xml")));
}

void tst_ToolSettings::removedUserToolLosesItsFile()
{
    QVERIFY(writeFile(userDir() + "/extra.xml",
        "<externaltool id=\"extra\"><displayname>Extra</displayname></externaltool>"));
    {
        QMap<QString, QList<ExternalTool *>> map
            = ExternalToolManager::instance()->toolsByCategory();
        // Adds the tool the way startup would have, as a record read from a user file and without
        // a preset, which is what makes it removable.
        map[QString()].append(readTool(userDir() + "/extra.xml"));
        ExternalToolManager::instance()->setToolsByCategory(map);
    }
    // init() has already run for this case, before "Extra" was known to the manager, so the form
    // is built again.
    m_parent.reset();
    init();
    select(toolIndex(QString(), "Extra"));
    m_config->ui()->removeButton->click();
    // The row goes at once, but file and manager follow on apply(), so closing the dialog without
    // applying would keep the tool.
    QVERIFY(!toolIndex(QString(), "Extra").isValid());
    QVERIFY(!m_config->ui()->infoWidget->isEnabled());
    m_page->apply();
    QVERIFY(!managerTool("extra"));
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
}

void tst_ToolSettings::movingTools()
{
    ExternalToolModel *model = m_config->model();
    // Imitates a drag in the tree. Row -1 with the category as parent means a drop onto the
    // category itself, not between two of its tools. The mime data belongs to the caller, hence
    // the unique_ptr.
    const auto move = [&](const QString &from, const QString &name, const QString &to) {
        std::unique_ptr<QMimeData> data(model->mimeData({ toolIndex(from, name) }));
        return model->dropMimeData(
            data.get(), Qt::MoveAction, -1, 0, model->index(model->tools().keys().indexOf(to), 0));
    };
    QVERIFY(move("Text", "Sort", "Own"));
    QVERIFY(move("Own", "Mine", QString()));
    m_page->apply();
    // The preset's move writes nothing; the user tool's file gets the new category.
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
    std::unique_ptr<ExternalTool> mine(readTool(userDir() + "/mine.xml"));
    QVERIFY(mine);
    QCOMPARE(mine->category(), QString());
    const QMap<QString, QList<ExternalTool *>> map
        = ExternalToolManager::instance()->toolsByCategory();
    QCOMPARE(map.value("Own"), QList<ExternalTool *>({ managerTool("sort") }));
    // Being listed somewhere and having a category are two things: the preset stands under "Own"
    // in the manager's map, while its record still says "Text" as installed.
    QCOMPARE(managerTool("sort")->category(), QString("Text"));
    // Its last tool has moved away, and a category without tools is not handed to the manager.
    QVERIFY(!map.contains("Text"));

    // A new tool added in one category and dragged to another keeps the category it was added
    // to in its file, and is listed where it stands.
    const QModelIndex added = model->addTool(model->index(0, 0));
    QVERIFY(model->setData(added, QString("Dragged")));
    QVERIFY(move(QString(), "Dragged", "Own"));
    m_page->apply();
    std::unique_ptr<ExternalTool> dragged(readTool(userDir() + "/Dragged.xml"));
    QVERIFY(dragged);
    QCOMPARE(dragged->category(), QString());
    QVERIFY(ExternalToolManager::instance()->toolsByCategory().value("Own").contains(
        managerTool("Dragged")));
    // Removes the new tool again. The two moves stay, and the next cases build on them.
    select(toolIndex("Own", "Dragged"));
    m_config->ui()->removeButton->click();
    m_page->apply();
}

void tst_ToolSettings::toolInTwoCategoriesIsOneTool()
{
    // Listed uncategorized (where the earlier case moved it) and under "Text".
    ExternalTool *mine = managerTool("mine");
    QVERIFY(mine);
    QVERIFY(ExternalToolManager::instance()->toolsByCategory().value(QString()).contains(mine));
    QVERIFY(!ExternalToolManager::instance()->toolsByCategory().contains("Text"));
    QMap<QString, QList<ExternalTool *>> map = ExternalToolManager::instance()->toolsByCategory();
    // Kept for its keys, to check the restored arrangement at the end. Its tool pointers are not
    // used again, since the edit in between may replace records.
    const QMap<QString, QList<ExternalTool *>> original = map;
    // The same pointer in two lists, not a copy: the page has to see one tool in two places and
    // must not save it twice or give it a second id.
    map["Text"].append(mine);
    ExternalToolManager::instance()->setToolsByCategory(map);
    m_parent.reset();
    init();
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(userDir() + "/mine.xml");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }

    // Nothing changed: nothing written, the one record in both places.
    const QMap<QString, ExternalTool *> before = ExternalToolManager::instance()->toolsById();
    m_page->apply();
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
    QCOMPARE(QFileInfo(userDir() + "/mine.xml").lastModified(), written);
    QCOMPARE(ExternalToolManager::instance()->toolsById(), before);
    QVERIFY(ExternalToolManager::instance()->toolsByCategory().value(QString()).contains(mine));
    QVERIFY(ExternalToolManager::instance()->toolsByCategory().value("Text").contains(mine));

    // Edited in its second place: its own file is rewritten, and both places show the edit.
    select(toolIndex("Text", "Mine"));
    m_config->ui()->arguments->setText("second place");
    m_page->apply();
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
    std::unique_ptr<ExternalTool> back(readTool(userDir() + "/mine.xml"));
    QVERIFY(back);
    QCOMPARE(back->arguments(), QString("second place"));
    // Looked up again instead of using the pointer from the start of the case, because applying an
    // edit may put a new record in its place.
    ExternalTool *edited = managerTool("mine");
    QCOMPARE(edited->arguments(), QString("second place"));
    QVERIFY(ExternalToolManager::instance()->toolsByCategory().value(QString()).contains(edited));
    QVERIFY(ExternalToolManager::instance()->toolsByCategory().value("Text").contains(edited));
    // The number of ids is unchanged, so the edit in the second place did not split off a tool of
    // its own.
    QCOMPARE(ExternalToolManager::instance()->toolsById().size(), before.size());

    // And a second apply finds nothing to do.
    const QMap<QString, ExternalTool *> afterEdit = ExternalToolManager::instance()->toolsById();
    m_page->apply();
    QCOMPARE(ExternalToolManager::instance()->toolsById(), afterEdit);
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));

    // Back to one place, with the old arguments.
    select(toolIndex(QString(), "Mine"));
    m_config->ui()->arguments->setText("hi");
    m_page->apply();
    // Starts from the current map, not from the saved one, and takes out the added category, so
    // the records stay those the manager holds now.
    map = ExternalToolManager::instance()->toolsByCategory();
    map.remove("Text");
    ExternalToolManager::instance()->setToolsByCategory(map);
    QCOMPARE(ExternalToolManager::instance()->toolsByCategory().keys(), original.keys());
    m_parent.reset();
    init();
}

void tst_ToolSettings::writeFailureIsReported()
{
    // The user file cannot be replaced: a directory stands in its place (for root too).
    QVERIFY(QFile::remove(userDir() + "/mine.xml"));
    QVERIFY(QDir().mkpath(userDir() + "/mine.xml"));
    select(toolIndex(QString(), "Mine"));
    m_config->ui()->arguments->setText("again");
    // Filled in by the answerer and read after apply(), when the box is gone. The parent pointer
    // is just compared with the form, which is still alive.
    QWidget *boxParent = nullptr;
    QString boxText;
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog([&](QWidget *w) {
        if (auto box = qobject_cast<QMessageBox *>(w)) {
            boxParent = box->parentWidget();
            boxText = box->text();
        }
        // Pressed whatever kind of dialog came up, because apply() stays blocked until it is
        // closed. The checks after it tell whether it was the right box.
        TestKit::clickButton(QDialogButtonBox::Ok)(w);
    });
    m_page->apply();
    QVERIFY(answerer->hasAnswered());
    delete answerer;
    const QString expected
        = "Could not write the external tool \"Mine\" to " + userDir() + "/mine.xml";
    // Over the options dialog, and in General Messages.
    QCOMPARE(boxParent, static_cast<QWidget *>(m_config));
    QVERIFY2(boxText.contains(expected), qPrintable(boxText));
    QVERIFY2(messages().contains(expected), qPrintable(messages()));

    // Still unsaved: the next apply, with no further edit, writes it.
    QVERIFY(QDir().rmdir(userDir() + "/mine.xml"));
    m_page->apply();
    std::unique_ptr<ExternalTool> back(readTool(userDir() + "/mine.xml"));
    QVERIFY(back);
    QCOMPARE(back->arguments(), QString("again"));

    // Also after the dialog was closed on a failure and opened again.
    QVERIFY(QFile::remove(userDir() + "/mine.xml"));
    QVERIFY(QDir().mkpath(userDir() + "/mine.xml"));
    select(toolIndex(QString(), "Mine"));
    m_config->ui()->arguments->setText("hi");
    answerer = TestKit::answerNextModalDialog(TestKit::clickButton(QDialogButtonBox::Ok));
    m_page->apply();
    QVERIFY(answerer->hasAnswered());
    delete answerer;
    // The same steps as closing the options dialog and opening it again. The new form starts from
    // the manager, so the unsaved state has to survive there and not just in the old form's model.
    m_page->finish();
    m_parent.reset();
    init();
    QVERIFY(QDir().rmdir(userDir() + "/mine.xml"));
    m_page->apply();
    back.reset(readTool(userDir() + "/mine.xml"));
    QVERIFY(back);
    QCOMPARE(back->arguments(), QString("hi"));

    // Saved now: an apply writes nothing.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(userDir() + "/mine.xml");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // Checks the other side: once written, the mark for unsaved changes has to be gone, or each
    // apply would write the file again.
    m_page->apply();
    QCOMPARE(QFileInfo(userDir() + "/mine.xml").lastModified(), written);
}

void tst_ToolSettings::removingAToolWhoseFileIsGone()
{
    QVERIFY(writeFile(userDir() + "/gone.xml",
        "<externaltool id=\"gone\"><displayname>Gone</displayname></externaltool>"));
    {
        QMap<QString, QList<ExternalTool *>> map
            = ExternalToolManager::instance()->toolsByCategory();
        map[QString()].append(readTool(userDir() + "/gone.xml"));
        ExternalToolManager::instance()->setToolsByCategory(map);
    }
    // Deleted after reading, so the manager holds a tool with a file name that no longer leads
    // anywhere.
    QVERIFY(QFile::remove(userDir() + "/gone.xml"));
    m_parent.reset();
    init();
    select(toolIndex(QString(), "Gone"));
    m_config->ui()->removeButton->click();
    // Here the answerer is a safety net: if a box did come up against expectation, it would be
    // closed and the case would fail instead of hanging.
    TestKit::ModalDialogAnswerer *answerer
        = TestKit::answerNextModalDialog(TestKit::clickButton(QDialogButtonBox::Ok), 500);
    // A box would be modal: apply() returns only once the answerer has closed it.
    m_page->apply();
    QVERIFY2(!answerer->hasAnswered(), "a message box came up");
    delete answerer;
    QVERIFY(!managerTool("gone"));
    // The file was to be deleted anyway, so finding it gone already is no failure and must not be
    // reported in the output window either.
    QVERIFY2(messages().isEmpty(), qPrintable(messages()));
    QCOMPARE(userFiles(), QStringList({ "mine.xml" }));
}

// Fills the plain name and the numbers 0 to 999, which makes 1001 files. The search has to give up
// with an empty path instead of running on, so callers must be ready for that result.
void tst_ToolSettings::freeFileNameSearchEnds()
{
    QTemporaryDir scratch;
    QVERIFY(writeFile(userDir() + "/full.xml", "x"));
    for (int i = 0; i < 1000; ++i)
        QVERIFY(writeFile(userDir() + "/full" + QString::number(i) + ".xml", "x"));
    QCOMPARE(ToolSettings::freeUserToolFilePath("full.xml"), QString());
    // Opens one gap in the middle. The search has to pass full.xml and 0 to 516, all taken, and
    // stop at 517.
    QFile::remove(userDir() + "/full517.xml");
    QCOMPARE(ToolSettings::freeUserToolFilePath("full.xml"), userDir() + "/full517.xml");
    // A free name comes back unchanged, with both dots of "tar.gz" in place; a number is put in
    // only when the name is taken.
    QCOMPARE(ToolSettings::freeUserToolFilePath("free.tar.gz"), userDir() + "/free.tar.gz");
    // The name is put together from base, dot and extension, so one without an extension ends in a
    // dot.
    QCOMPARE(ToolSettings::freeUserToolFilePath("nodot"), userDir() + "/nodot.");
    QDir dir(userDir());
    // Removes the remaining files, so that the user folder again holds just the tools' own.
    for (const QString &name : dir.entryList({ "full*.xml" }, QDir::Files))
        dir.remove(name);
}

QTEST_MAIN(tst_ToolSettings)

#include "tst_toolsettings.moc"
