// The "MIME Types" options page driven as the options dialog drives it: patterns with their
// conflict check, magic headers through the magic header dialog, the user's file of modified
// types written on OK (or deleted after "Reset All"), and detection that follows at once. The
// page reaches the core's MIME database, a process-wide singleton, so this suite has its own
// executable.

#include <core/dialogs/ioptionspage.h>
#include <core/icore.h>
#include <core/magicrule.h>
#include <core/magicrulematcher.h>
#include <core/mimedatabase.h>
#include <core/mimetype.h>
#include <corestarter.h>
#include <modaldialoganswerer.h>
#include <modulix/pluginmanager.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

// A copy of what a message box showed, taken while the box is open, because the box may be gone by
// the time a test compares. The watcher fills it by position, so the order of the fields matters.
struct SeenBox
{
    QString title;
    QString text;
    QString informativeText;
    QString detailedText;
    QMessageBox::Icon icon;
};

// Answers every message box that opens while it exists with OK and remembers what it showed.
class MessageBoxWatcher : public QObject
{
public:
    // Polls with a timer instead of waiting in a call: a modal box runs its own event loop inside
    // the click that opened it, and the timer keeps firing in that loop. The timer is a member, so
    // the polling ends with the watcher.
    MessageBoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Other modal windows, such as the magic header dialog, fail the cast and are left to
            // their own answerer. The check for visibility skips a box that is not shown yet or
            // already closed, so that none is recorded twice.
            auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Recorded before the click, which closes the box.
            seen.append({ box->windowTitle(), box->text(), box->informativeText(),
                box->detailedText(), box->icon() });
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start(5);
    }

    // Boxes in the order they opened. The list grows for as long as the watcher lives, so a test
    // that shares one watcher between steps compares running totals.
    QList<SeenBox> seen;

private:
    QTimer m_timer;
};

// Fills the magic header dialog that opens next and presses OK, or Cancel.
struct MagicAnswer
{
    // The defaults let a test write just the value, as in { "BETA1" }, for a string header
    // confirmed with OK.
    QString value;
    QString type = "string";
    bool ok = true;
};

// Has to be called before the click that opens the dialog, since that click does not return until
// the dialog is closed. The caller owns the answerer and deletes it after asking hasAnswered(). It
// serves adding and editing alike, because both show the same title.
TestKit::ModalDialogAnswerer *answerMagicDialog(const MagicAnswer &answer)
{
    // The answer is captured by value: callers pass temporaries, which are gone when the dialog
    // opens.
    return TestKit::answerNextModalDialog([answer](QWidget *w) {
        auto buttons = w->findChild<QDialogButtonBox *>("buttonBox");
        if (!buttons || w->windowTitle() != QLatin1String("Add Magic Header"))
            return;
        // On Cancel nothing is filled in, so the value given serves only to name the case.
        if (!answer.ok) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        w->findChild<QLineEdit *>("valueLineEdit")->setText(answer.value);
        w->findChild<QRadioButton *>(
             answer.type == "string" ? "stringRadioButton" : "byteRadioButton")
            ->setChecked(true);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
}

// The folder name ends in a separator, so the file name can be appended directly;
// failedWriteIsShownAndKept() cuts that last character off again to get the bare path.
QString userFile()
{
    return MimeDatabase::userModifiedMimeTypesDirectory() + "modifiedmimetypes.xml";
}

// The types of the user's file: name -> (patterns, [value|type|offset|priority]).
QMap<QString, QPair<QString, QStringList>> readUserFile()
{
    // A file that is missing or is not valid XML yields an empty map, so tests for "nothing
    // written" check the file's existence instead.
    QMap<QString, QPair<QString, QStringList>> result;
    QFile file(userFile());
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return result;
    const QDomNodeList types = doc.elementsByTagName("mime-type");
    for (int i = 0; i < types.size(); ++i) {
        const QDomElement type = types.at(i).toElement();
        QStringList matches;
        // elementsByTagName() also finds elements further down, so a nested rule written to the
        // file would appear here as an entry of its own. nestedRulesAreKeptAndNotFlattened()
        // depends on that.
        const QDomNodeList rules = type.elementsByTagName("match");
        for (int j = 0; j < rules.size(); ++j) {
            const QDomElement m = rules.at(j).toElement();
            // One rule becomes one string, for example "BETA2|string|0:0|50", so that a whole type
            // can be compared with a plain string list.
            matches << QStringList { m.attribute("value"), m.attribute("type"),
                m.attribute("offset"), m.attribute("priority") }
                           .join('|');
        }
        result.insert(type.attribute("type"), qMakePair(type.attribute("pattern"), matches));
    }
    return result;
}

} // namespace

// The core, its MIME database and the options page live for the whole run, while the page's widget
// is built anew for each test. Edits that were applied stay in the database after a test, so tests
// that apply something put the old patterns and headers back at their end. Qt Test runs the slots
// in the order they are declared here, not in the order of their definitions below.
class tst_MimeTypeSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageIdentity();
    void modelsPassTheTester();
    void listsTypesWithTheirHandler();
    void editingWithoutSelectedTypeMarksNothing();
    void patternTexts_data();
    void patternTexts();
    void conflictingPatternsAreDropped();
    void patternsGivenUpCanBeTaken();
    void typedPatternsAreCaseSensitive();
    void missingSelectionMessages();
    void magicHeadersAddEditRemove();
    void magicHeadersByPriority();
    void removingAllHeadersKeepsOtherMatchers();
    void nestedRulesAreKeptAndNotFlattened();
    void applyAndOkWritesExactlyTheChangedTypes();
    void applyWithoutChangesWritesNothing();
    void cancelWithoutApplyDropsEdits();
    void resetAllThenCancelOrOk();
    // Stays last: it leaves "*.unsaved" and "*.later" in the database, and a test running after it
    // would find them there.
    void failedWriteIsShownAndKept();

private:
    // Builds a fresh page widget as a new options dialog would.
    void openPage();
    // Closes it as the dialog does: OK applies then finishes; Cancel only finishes.
    void closePage(bool ok);
    bool selectType(const QString &type);
    void typePatterns(const QString &text);
    QStringList patternsOf(const QString &type) const;
    MimeType dbType(const QString &type) const;

    // Declared before the core so that it is destroyed after it; the folder then still exists
    // while the core goes down.
    QTemporaryDir m_dir;
    TestKit::CoreStarter m_core;
    IOptionsPage *m_page = nullptr;
    // Not null exactly while a page is open; cleanup() uses this to see whether a test left one
    // behind.
    std::unique_ptr<QWidget> m_parent;
    QWidget *m_widget = nullptr;
    QTableView *m_types = nullptr;
    QTableWidget *m_magic = nullptr;
    QLineEdit *m_patterns = nullptr;
};

// The order counts: the core must be up before its database can take the fixture types, and the
// page is looked up among the objects the started plugins have registered. If a step fails, Qt
// Test skips the tests.
void tst_MimeTypeSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_core.initialize(m_dir.path(), &error), qPrintable(error));
    QVERIFY(m_core.finishStartup());
    QVERIFY2(ICore::mimeDatabase()->addMimeTypes(
                 QLatin1String(VX_TEST_DATA "/fixture.mimetypes.xml"), &error),
        qPrintable(error));
    // The page is found by its id, since its own class is not included here; the tests reach it
    // through IOptionsPage alone.
    for (IOptionsPage *page : Modulix::PluginManager::getObjects<IOptionsPage>()) {
        if (page->id() == QLatin1String("D.MimeTypes"))
            m_page = page;
    }
    QVERIFY(m_page);
}

// The file is removed before the page is built, so that each test starts without stored changes.
// This does not touch the types already in memory.
void tst_MimeTypeSettings::init()
{
    QFile::remove(userFile());
    openPage();
}

void tst_MimeTypeSettings::cleanup()
{
    // A test that left the page open discards its edits.
    if (m_parent)
        closePage(false);
    // Removed after closing, because finishing the page can still write types that were applied
    // earlier, even without OK.
    QFile::remove(userFile());
}

void tst_MimeTypeSettings::cleanupTestCase()
{
    // The core is stopped before the plugin manager that holds its objects is deleted.
    m_core.stop();
    m_core.deletePluginManager();
}

// The child widgets are fetched again for every page, since the old ones went with the previous
// widget. A failing QVERIFY returns from this helper only, but it still marks the running test as
// failed.
void tst_MimeTypeSettings::openPage()
{
    m_parent.reset(new QWidget);
    m_widget = m_page->createPage(m_parent.get());
    m_types = m_widget->findChild<QTableView *>("mimeTypesTableView");
    m_magic = m_widget->findChild<QTableWidget *>("magicHeadersTableWidget");
    m_patterns = m_widget->findChild<QLineEdit *>("patternsLineEdit");
    QVERIFY(m_types && m_magic && m_patterns);
    m_parent->show();
}

void tst_MimeTypeSettings::closePage(bool ok)
{
    if (ok)
        m_page->apply();
    // finish() runs while the widget still exists; the parent is deleted after it. The pointers to
    // the table views and the line edit are not cleared here and must not be used until openPage()
    // sets them again.
    m_page->finish();
    m_parent.reset();
    m_widget = nullptr;
}

// Compares the name exactly, including case, and returns false if no row has it, so callers wrap
// it in QVERIFY. Making another row current is also how tests commit the patterns typed for the
// type before it.
bool tst_MimeTypeSettings::selectType(const QString &type)
{
    QAbstractItemModel *model = m_types->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == type) {
            m_types->setCurrentIndex(model->index(row, 0));
            return true;
        }
    }
    return false;
}

// Goes through key presses because they make QLineEdit emit textEdited(), as a user's typing does;
// setText() would not. With an empty text the old content is just cleared.
void tst_MimeTypeSettings::typePatterns(const QString &text)
{
    m_patterns->setFocus();
    QTest::keyClick(m_patterns, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_patterns, Qt::Key_Backspace);
    QTest::keyClicks(m_patterns, text);
}

// Asks the database, not the page, so an edit shows here only once it has been applied.
QStringList tst_MimeTypeSettings::patternsOf(const QString &type) const
{
    return MimeDatabase::fromGlobPatterns(dbType(type).globPatterns());
}

MimeType tst_MimeTypeSettings::dbType(const QString &type) const
{
    return ICore::mimeDatabase()->findByType(type);
}

void tst_MimeTypeSettings::pageIdentity()
{
    QCOMPARE(m_page->id(), QString("D.MimeTypes"));
    QCOMPARE(m_page->displayName(), QString("MIME Types"));
    QCOMPARE(m_page->category(), QString("A.Core"));
    QCOMPARE(m_page->displayCategory(), QString("Environment"));
    QVERIFY(!m_page->categoryIcon().isNull());
    QVERIFY(m_page->matches(QString()));
    // The word is part of the display name, yet the page does not match it; only the empty search
    // text is accepted here.
    QVERIFY(!m_page->matches("MIME"));
    QCOMPARE(m_widget->objectName(), QString("Core__Internal__MimeTypeSettingsPage"));
    QCOMPARE(m_widget->findChild<QPushButton *>("resetButton")->text(), QString("Reset All"));
    QCOMPARE(m_magic->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << m_magic->horizontalHeaderItem(c)->text();
    // Later tests address the cells by these positions: 0 is the value, 1 the type, 2 the range
    // and 3 the priority.
    QCOMPARE(headers, QStringList({ "Magic Header", "Type", "Range", "Priority" }));
}

void tst_MimeTypeSettings::modelsPassTheTester()
{
    // The testers follow the models' signals from the moment they are made, so they have to exist
    // before the first change. In QtTest mode an inconsistency counts as a failure of this test.
    QAbstractItemModelTester typesTester(
        m_types->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester magicTester(
        m_magic->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Showing, adding and removing headers change the magic table's rows.
    QVERIFY(selectType("text/x-alpha"));
    QCOMPARE(m_magic->rowCount(), 1);
    QVERIFY(selectType("application/x-nested"));
    {
        MessageBoxWatcher boxes;
        auto answerer = answerMagicDialog({ "NEW" });
        QTest::mouseClick(m_widget->findChild<QPushButton *>("addMagicButton"), Qt::LeftButton);
        QVERIFY(answerer->hasAnswered());
        delete answerer;
    }
    // The rows go from one to two with the added header and back to one after the removal, so the
    // tester sees an insertion as well as a removal.
    QCOMPARE(m_magic->rowCount(), 2);
    m_magic->setCurrentCell(0, 0);
    QTest::mouseClick(m_widget->findChild<QPushButton *>("removeMagicButton"), Qt::LeftButton);
    QCOMPARE(m_magic->rowCount(), 1);
    // A new page reloads the types model.
    closePage(false);
    openPage();
    // m_types now points to the view of the new page, so its model needs a tester of its own.
    QAbstractItemModelTester reloaded(
        m_types->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m_types->model()->rowCount() > 0);
}

void tst_MimeTypeSettings::listsTypesWithTheirHandler()
{
    QAbstractItemModel *model = m_types->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("MIME Type"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Handler"));
    QCOMPARE(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(), 132);
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));

    QStringList names;
    QHash<QString, QString> handlers;
    for (int row = 0; row < model->rowCount(); ++row) {
        names << model->index(row, 0).data().toString();
        handlers.insert(names.last(), model->index(row, 1).data().toString());
    }
    // One row for each type the database knows, none left out or doubled.
    QCOMPARE(names.size(), ICore::mimeDatabase()->mimeTypes().size());
    // Case does not count: "Xapp/..." after "application/...", "text/..." before it.
    QVERIFY(names.indexOf("application/x-nested") < names.indexOf("text/x-alpha"));
    // A comparison by character code would put "X" (88) before "t" (116) and fail here.
    QVERIFY(names.indexOf("text/x-beta") < names.indexOf("Xapp/x-upper"));
    for (int i = 1; i < names.size(); ++i)
        QVERIFY2(names.at(i - 1).compare(names.at(i), Qt::CaseInsensitive) <= 0,
            qPrintable(names.join(' ')));

    // The system editor opens binary data, and so the types derived from it.
    QCOMPARE(handlers.value("application/octet-stream"), QString("System Editor"));
    QCOMPARE(handlers.value("application/x-child"), QString("System Editor"));
    QCOMPARE(handlers.value("text/x-alpha"), QString("Undefined"));
}

// After opening, no type is current, so the typed text belongs to none. Selecting a type must
// replace it with that type's own patterns, and neither that type nor another may count as changed
// when OK is pressed.
void tst_MimeTypeSettings::editingWithoutSelectedTypeMarksNothing()
{
    typePatterns("*.nothing");
    QVERIFY(selectType("text/x-beta"));
    QCOMPARE(m_patterns->text(), QString("*.beta;*.bet"));
    QVERIFY(selectType("text/x-alpha"));
    closePage(true);
    QVERIFY(!QFile::exists(userFile()));
    QCOMPARE(patternsOf("text/x-beta"), QStringList({ "*.beta", "*.bet" }));
}

// Shows how the text is split at the semicolons: an empty part between two of them is kept as an
// empty pattern, blanks are not trimmed, and a repeated pattern is stored once. Clearing the field
// gives a list with one empty string, not an empty list.
void tst_MimeTypeSettings::patternTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("two separators") << "*.u1;;*.u2" << QStringList { "*.u1", "", "*.u2" };
    QTest::newRow("blank kept") << " *.u3" << QStringList { " *.u3" };
    QTest::newRow("typed twice") << "*.u4;*.u4;*.u5" << QStringList { "*.u4", "*.u5" };
    QTest::newRow("cleared") << "" << QStringList { "" };
}

// The text makes a round trip through the page: "*.u4;*.u4;*.u5" comes back as "*.u4;*.u5".
// Nothing is applied, and cleanup() discards the edit, so each row starts again from "*.upper".
void tst_MimeTypeSettings::patternTexts()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QVERIFY(selectType("Xapp/x-upper"));
    typePatterns(typed);
    // Moving to another type commits; coming back shows what was stored.
    QVERIFY(selectType("text/x-beta"));
    QVERIFY(selectType("Xapp/x-upper"));
    QCOMPARE(m_patterns->text(), stored.join(';'));
    // Not applied: the database keeps its own patterns.
    QCOMPARE(patternsOf("Xapp/x-upper"), QStringList({ "*.upper" }));
}

void tst_MimeTypeSettings::conflictingPatternsAreDropped()
{
    QVERIFY(selectType("text/x-alpha"));
    // Of the three, "*.alpha" is the type's own, "*.bet" belongs to text/x-beta and "*.fresh" is
    // free, which makes one conflict.
    typePatterns("*.alpha;*.bet;*.fresh");
    MessageBoxWatcher boxes;
    // Apply commits the current type.
    m_page->apply();
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.at(0).title, QString("Invalid MIME Type"));
    QCOMPARE(boxes.seen.at(0).text, QString("Conflicting pattern(s) will be discarded."));
    QCOMPARE(boxes.seen.at(0).informativeText, QString("1 pattern(s) already in use."));
    QCOMPARE(boxes.seen.at(0).detailedText, QString("*.bet"));
    // The edit shows the text as typed until the type is shown again.
    QCOMPARE(m_patterns->text(), QString("*.alpha;*.bet;*.fresh"));
    // The changes were applied already, so closing without OK keeps them and still writes the
    // file.
    closePage(false);
    QCOMPARE(patternsOf("text/x-alpha"), QStringList({ "*.alpha", "*.fresh" }));
    QCOMPARE(readUserFile().value("text/x-alpha").first, QString("*.alpha;*.fresh"));
    QCOMPARE(
        ICore::mimeDatabase()->findByFile(QFileInfo("some.fresh")).type(), QString("text/x-alpha"));

    // Two conflicts on leaving the type.
    openPage();
    QVERIFY(selectType("Xapp/x-upper"));
    // "*.fresh" went to text/x-alpha in the first half of this test, so it now conflicts just as
    // "*.beta" does. The box names them in the order typed, and "*.upper" alone is left.
    typePatterns("*.beta;*.upper;*.fresh");
    QVERIFY(selectType("text/x-beta"));
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen.at(1).informativeText, QString("2 pattern(s) already in use."));
    QCOMPARE(boxes.seen.at(1).detailedText, QString("*.beta\n*.fresh"));
    QVERIFY(selectType("Xapp/x-upper"));
    QCOMPARE(m_patterns->text(), QString("*.upper"));
    closePage(false);

    // Put things back for the other tests.
    openPage();
    QVERIFY(selectType("text/x-alpha"));
    typePatterns("*.alpha");
    closePage(true);
}

// The names are looked up without such files being made, so the pattern has to decide. "*.CaseUp"
// matches just the spelling that was typed, not the lower or upper case forms.
void tst_MimeTypeSettings::typedPatternsAreCaseSensitive()
{
    QVERIFY(selectType("text/x-alpha"));
    typePatterns("*.alpha;*.CaseUp");
    closePage(true);
    MimeDatabase *db = ICore::mimeDatabase();
    QCOMPARE(db->findByFile(QFileInfo("some.CaseUp")).type(), QString("text/x-alpha"));
    QVERIFY(db->findByFile(QFileInfo("some.caseup")).type() != QString("text/x-alpha"));
    QVERIFY(db->findByFile(QFileInfo("some.CASEUP")).type() != QString("text/x-alpha"));

    openPage();
    QVERIFY(selectType("text/x-alpha"));
    typePatterns("*.alpha");
    closePage(true);
}

// The conflict check must look at the edits held by the page, not at the database, which still
// lists "*.bet" under text/x-beta here. Leaving text/x-alpha therefore drops "*.beta" alone and
// keeps "*.bet". Nothing is applied, so there is nothing to put back.
void tst_MimeTypeSettings::patternsGivenUpCanBeTaken()
{
    MessageBoxWatcher boxes;
    QVERIFY(selectType("text/x-beta"));
    typePatterns("*.beta"); // gives up "*.bet"
    QVERIFY(selectType("text/x-alpha"));
    typePatterns("*.alpha;*.bet;*.beta"); // "*.beta" is still listed by the other type
    QVERIFY(selectType("text/x-beta"));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.at(0).detailedText, QString("*.beta"));
    QVERIFY(selectType("text/x-alpha"));
    QCOMPARE(m_patterns->text(), QString("*.alpha;*.bet"));
    closePage(false);
}

// Three clicks that cannot work give three boxes in order: adding without a type, then editing and
// removing for a type that has no header to select. None of them may mark the type as changed, so
// OK writes no file.
void tst_MimeTypeSettings::missingSelectionMessages()
{
    MessageBoxWatcher boxes;
    QTest::mouseClick(m_widget->findChild<QPushButton *>("addMagicButton"), Qt::LeftButton);
    QVERIFY(selectType("text/x-beta"));
    QTest::mouseClick(m_widget->findChild<QPushButton *>("editMagicButton"), Qt::LeftButton);
    QTest::mouseClick(m_widget->findChild<QPushButton *>("removeMagicButton"), Qt::LeftButton);
    QCOMPARE(boxes.seen.size(), 3);
    QCOMPARE(boxes.seen.at(0).title, QString("Error"));
    QCOMPARE(boxes.seen.at(0).text, QString("No MIME type selected."));
    QCOMPARE(boxes.seen.at(0).icon, QMessageBox::Critical);
    QCOMPARE(boxes.seen.at(1).text, QString("No magic header selected."));
    QCOMPARE(boxes.seen.at(2).text, QString("No magic header selected."));
    QCOMPARE(m_magic->rowCount(), 0);
    closePage(true);
    QVERIFY(!QFile::exists(userFile()));
}

void tst_MimeTypeSettings::magicHeadersAddEditRemove()
{
    QVERIFY(selectType("text/x-beta"));
    // The answerer is set up first and asked last; in between, mouseClick() returns once the
    // dialog has closed. The result says that the dialog was opened and answered, so it is true
    // for Cancel as well, and the row count shows whether a header was added.
    auto add = [this](const MagicAnswer &answer) {
        std::unique_ptr<TestKit::ModalDialogAnswerer> answerer(answerMagicDialog(answer));
        QTest::mouseClick(m_widget->findChild<QPushButton *>("addMagicButton"), Qt::LeftButton);
        return answerer->hasAnswered();
    };
    QVERIFY(add({ "BETA1" }));
    QVERIFY(add({ "\\0x42\\0x45", "byte" }));
    QVERIFY(add({ "CANCELLED", "string", false }));
    QCOMPARE(m_magic->rowCount(), 2);
    QCOMPARE(m_magic->item(1, 0)->text(), QString("\\0x42\\0x45"));
    QCOMPARE(m_magic->item(1, 1)->text(), QString("byte"));
    // The answer sets nothing but value and type, so range and priority are the dialog's
    // recommended ones.
    QCOMPARE(m_magic->item(1, 2)->text(), QString("0:0"));
    QCOMPARE(m_magic->item(1, 3)->text(), QString("50"));

    // Edit the first row into another value, then remove the byte row.
    m_magic->setCurrentCell(0, 0);
    {
        std::unique_ptr<TestKit::ModalDialogAnswerer> answerer(answerMagicDialog({ "BETA2" }));
        QTest::mouseClick(m_widget->findChild<QPushButton *>("editMagicButton"), Qt::LeftButton);
        QVERIFY(answerer->hasAnswered());
    }
    // An edit replaces the row in place; the byte header is still row 1 and can be removed by that
    // index.
    QCOMPARE(m_magic->item(0, 0)->text(), QString("BETA2"));
    m_magic->setCurrentCell(1, 0);
    QTest::mouseClick(m_widget->findChild<QPushButton *>("removeMagicButton"), Qt::LeftButton);
    QCOMPARE(m_magic->rowCount(), 1);
    closePage(true);

    const MimeType beta = dbType("text/x-beta");
    // Of the headers entered, one is left, so the type must end up with a single matcher holding a
    // single rule.
    QCOMPARE(beta.magicRuleMatchers().size(), 1);
    QCOMPARE(beta.magicRuleMatchers().first()->priority(), 50);
    QCOMPARE(beta.magicRuleMatchers().first()->magicRules().size(), 1);
    QCOMPARE(
        beta.magicRuleMatchers().first()->magicRules().first()->matchValue(), QString("BETA2"));
    // Detection by content follows at once.
    QCOMPARE(ICore::mimeDatabase()->findByData("BETA2 and more").type(), QString("text/x-beta"));
    QCOMPARE(readUserFile().value("text/x-beta").second, QStringList({ "BETA2|string|0:0|50" }));

    // Put things back.
    openPage();
    QVERIFY(selectType("text/x-beta"));
    m_magic->setCurrentCell(0, 0);
    QTest::mouseClick(m_widget->findChild<QPushButton *>("removeMagicButton"), Qt::LeftButton);
    closePage(true);
    // Removing the last header must leave no empty matcher behind.
    QVERIFY(dbType("text/x-beta").magicRuleMatchers().isEmpty());
}

void tst_MimeTypeSettings::magicHeadersByPriority()
{
    QVERIFY(selectType("text/x-alpha"));
    // The row read has priority 60; two more of 50 join one matcher in row order.
    for (const char *value : { "P50A", "P50B" }) {
        std::unique_ptr<TestKit::ModalDialogAnswerer> answerer(
            answerMagicDialog({ QString(value) }));
        QTest::mouseClick(m_widget->findChild<QPushButton *>("addMagicButton"), Qt::LeftButton);
        QVERIFY(answerer->hasAnswered());
    }
    // Leaving the type commits.
    QVERIFY(selectType("text/x-beta"));
    closePage(true);

    // Collects the matchers by priority and fails if two of them share one. The expected result is
    // 60 with ALPHA and 50 with P50A and P50B; the size check rules out a third group.
    QMap<int, QStringList> byPriority;
    for (const MagicRuleMatcherPtr &m : dbType("text/x-alpha").magicRuleMatchers()) {
        QStringList values;
        for (const QSharedPointer<MagicRule> &r : m->magicRules())
            values << r->matchValue();
        QVERIFY(!byPriority.contains(m->priority()));
        byPriority.insert(m->priority(), values);
    }
    QCOMPARE(byPriority.value(60), QStringList({ "ALPHA" }));
    QCOMPARE(byPriority.value(50), QStringList({ "P50A", "P50B" }));
    QCOMPARE(byPriority.size(), 2);

    // Put things back.
    openPage();
    QVERIFY(selectType("text/x-alpha"));
    // Row 0 is the header the type came with. Removing row 1 repeatedly moves the next one up
    // until just that header remains.
    while (m_magic->rowCount() > 1) {
        m_magic->setCurrentCell(1, 0);
        QTest::mouseClick(m_widget->findChild<QPushButton *>("removeMagicButton"), Qt::LeftButton);
    }
    closePage(true);
}

void tst_MimeTypeSettings::removingAllHeadersKeepsOtherMatchers()
{
    // Binary data has one rule matcher (ELF) besides the automatic binary matcher, if any.
    const MimeType before = dbType("application/octet-stream");
    // Counts the matchers that are not made of rules and so have no row in the table. The page
    // rebuilds only the rule matchers, so this number must be the same after the edit.
    const int otherMatchers = before.magicMatchers().size() - before.magicRuleMatchers().size();
    QVERIFY(selectType("application/octet-stream"));
    QCOMPARE(m_magic->rowCount(), 1);
    QCOMPARE(m_magic->item(0, 0)->text(), QString("\\0x7f\\0x45\\0x4c\\0x46"));
    QCOMPARE(m_magic->item(0, 3)->text(), QString("99"));
    m_magic->setCurrentCell(0, 0);
    QTest::mouseClick(m_widget->findChild<QPushButton *>("removeMagicButton"), Qt::LeftButton);
    closePage(true);
    const MimeType after = dbType("application/octet-stream");
    QVERIFY(after.magicRuleMatchers().isEmpty());
    QCOMPARE(after.magicMatchers().size(), otherMatchers);
    QCOMPARE(readUserFile().value("application/octet-stream").second, QStringList());
    // Restore the ELF rule in memory for the other tests.
    ICore::mimeDatabase()->setMagicMatchers("application/octet-stream", before.magicMatchers());
}

// The fixture's outer rule "OUT" matches only together with the rule "IN" nested below it. Data of
// "OUTIN" is therefore recognised and "OUTXX" is not, which makes the pair a test for whether the
// nesting is still there.
void tst_MimeTypeSettings::nestedRulesAreKeptAndNotFlattened()
{
    QVERIFY(selectType("application/x-nested"));
    // Only the top-level rule is a row; its nested rule shows in the tool tip.
    QCOMPARE(m_magic->rowCount(), 1);
    QCOMPARE(m_magic->item(0, 0)->text(), QString("OUT"));
    QVERIFY2(
        m_magic->item(0, 0)->toolTip().contains("IN"), qPrintable(m_magic->item(0, 0)->toolTip()));
    {
        std::unique_ptr<TestKit::ModalDialogAnswerer> answerer(answerMagicDialog({ "OTHER" }));
        QTest::mouseClick(m_widget->findChild<QPushButton *>("addMagicButton"), Qt::LeftButton);
        QVERIFY(answerer->hasAnswered());
    }
    closePage(true);

    MimeDatabase *db = ICore::mimeDatabase();
    QCOMPARE(db->findByData("OUTIN").type(), QString("application/x-nested"));
    QCOMPARE(db->findByData("OTHER").type(), QString("application/x-nested"));
    // Without its nested rule the outer one does not match: the nesting survived the edit.
    QVERIFY(db->findByData("OUTXX").type() != QString("application/x-nested"));
    // The user's file holds the top-level rules only, never the nested one as a rule of its own.
    const QStringList written = readUserFile().value("application/x-nested").second;
    QCOMPARE(written, QStringList({ "OUT|string|0:0|70", "OTHER|string|0:0|50" }));

    // Editing the outer rule's range keeps its nested rule below it.
    openPage();
    QVERIFY(selectType("application/x-nested"));
    // The added header is removed first, which leaves the outer rule as the one row to edit.
    m_magic->setCurrentCell(1, 0);
    QTest::mouseClick(m_widget->findChild<QPushButton *>("removeMagicButton"), Qt::LeftButton);
    m_magic->setCurrentCell(0, 0);
    {
        // The same value is entered again, so the edit builds the rule anew while detection should
        // stay as it was. A lost nested rule would make "OUTXX" match below.
        std::unique_ptr<TestKit::ModalDialogAnswerer> answerer(answerMagicDialog({ "OUT" }));
        QTest::mouseClick(m_widget->findChild<QPushButton *>("editMagicButton"), Qt::LeftButton);
        QVERIFY(answerer->hasAnswered());
    }
    closePage(true);
    QCOMPARE(db->findByData("OUTIN").type(), QString("application/x-nested"));
    QVERIFY(db->findByData("OUTXX").type() != QString("application/x-nested"));
}

// Covers the three ways an edit is committed: Xapp/x-upper by moving to another type, text/x-beta
// by Apply and text/x-alpha by OK. application/x-child is visited without being changed and must
// not reach the file.
void tst_MimeTypeSettings::applyAndOkWritesExactlyTheChangedTypes()
{
    QVERIFY(selectType("Xapp/x-upper"));
    typePatterns("*.upper;*.up2");
    QVERIFY(selectType("text/x-beta"));
    typePatterns("*.beta;*.bet;*.b3");
    // Apply first, then a change committed by moving on, then OK.
    m_page->apply();
    QVERIFY(selectType("application/x-child"));
    QVERIFY(selectType("text/x-alpha"));
    typePatterns("*.alpha;*.a2");
    closePage(true);

    const auto stored = readUserFile();
    // QMap sorts its keys by character code, so "Xapp" comes before "text" here, unlike in the
    // page's table.
    QCOMPARE(stored.keys(), QStringList({ "Xapp/x-upper", "text/x-alpha", "text/x-beta" }));
    QCOMPARE(stored.value("Xapp/x-upper").first, QString("*.upper;*.up2"));
    QCOMPARE(stored.value("text/x-beta").first, QString("*.beta;*.bet;*.b3"));
    QCOMPARE(stored.value("text/x-alpha").first, QString("*.alpha;*.a2"));
    // Just the patterns were edited, yet the type's magic header is written too, because the file
    // holds the changed type as a whole.
    QCOMPARE(stored.value("text/x-alpha").second, QStringList({ "ALPHA|string|0:0|60" }));
    MimeDatabase *db = ICore::mimeDatabase();
    QCOMPARE(db->findByFile(QFileInfo("file.up2")).type(), QString("Xapp/x-upper"));
    QCOMPARE(db->findByFile(QFileInfo("file.b3")).type(), QString("text/x-beta"));
    QCOMPARE(db->findByFile(QFileInfo("file.a2")).type(), QString("text/x-alpha"));

    // After Apply and Cancel the types marked are still written.
    openPage();
    QVERIFY(selectType("Xapp/x-upper"));
    typePatterns("*.upper");
    m_page->apply();
    closePage(false);
    QCOMPARE(readUserFile().value("Xapp/x-upper").first, QString("*.upper"));
    // An invalid type converts to false: no type claims "*.up2" any more.
    QVERIFY(!db->findByFile(QFileInfo("file.up2")));

    // Put things back.
    openPage();
    // Xapp/x-upper already has its old pattern back from the step above, so two types remain to be
    // restored.
    QVERIFY(selectType("text/x-beta"));
    typePatterns("*.beta;*.bet");
    QVERIFY(selectType("text/x-alpha"));
    typePatterns("*.alpha");
    closePage(true);
}

// Moving between types and pressing OK both commit the current type. Committing values that are
// equal to the stored ones must not mark it as changed.
void tst_MimeTypeSettings::applyWithoutChangesWritesNothing()
{
    QVERIFY(selectType("text/x-alpha"));
    QVERIFY(selectType("text/x-beta"));
    closePage(true);
    QVERIFY(!QFile::exists(userFile()));
}

// Moving on commits the edit to the page, not to the database. Without Apply it must vanish from
// both: the file is not written, the database keeps "*.upper", and a newly opened page shows that
// too.
void tst_MimeTypeSettings::cancelWithoutApplyDropsEdits()
{
    QVERIFY(selectType("Xapp/x-upper"));
    typePatterns("*.dropped");
    QVERIFY(selectType("text/x-beta"));
    closePage(false);
    QVERIFY(!QFile::exists(userFile()));
    QCOMPARE(patternsOf("Xapp/x-upper"), QStringList({ "*.upper" }));
    openPage();
    QVERIFY(selectType("Xapp/x-upper"));
    QCOMPARE(m_patterns->text(), QString("*.upper"));
}

// Runs through the reset in four dialogs: one stores a file, one resets and cancels, which keeps
// the file, one resets and presses OK, which deletes it, and the last shows that an ordinary
// change is written again.
void tst_MimeTypeSettings::resetAllThenCancelOrOk()
{
    // Something stored earlier.
    QVERIFY(selectType("Xapp/x-upper"));
    typePatterns("*.upper;*.kept");
    closePage(true);
    QVERIFY(QFile::exists(userFile()));

    MessageBoxWatcher boxes;
    openPage();
    QTest::mouseClick(m_widget->findChild<QPushButton *>("resetButton"), Qt::LeftButton);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.at(0).title, QString("MIME Types"));
    QCOMPARE(boxes.seen.at(0).text,
        QString("Changes will take effect in the next time you start Veltranix."));
    QCOMPARE(boxes.seen.at(0).icon, QMessageBox::Information);
    closePage(false);
    QVERIFY(QFile::exists(userFile()));

    // Reset wins over other changes made in the same dialog.
    openPage();
    QTest::mouseClick(m_widget->findChild<QPushButton *>("resetButton"), Qt::LeftButton);
    QVERIFY(selectType("text/x-beta"));
    // This edit would normally be written and applied on OK. With the reset pending it does
    // neither, as the checks on the file and on the database show.
    typePatterns("*.beta;*.bet;*.notwritten");
    closePage(true);
    QVERIFY(!QFile::exists(userFile()));
    // The types in memory stay until the next start; the changes made with the reset are
    // not taken.
    QCOMPARE(patternsOf("Xapp/x-upper"), QStringList({ "*.upper", "*.kept" }));
    QCOMPARE(patternsOf("text/x-beta"), QStringList({ "*.beta", "*.bet" }));

    // The reset is forgotten once the dialog closed.
    openPage();
    QVERIFY(selectType("Xapp/x-upper"));
    typePatterns("*.upper");
    closePage(true);
    // The file holds just the type changed in this last dialog; "*.notwritten" has not been
    // carried over. The edit also returns the database to "*.upper".
    QCOMPARE(readUserFile().keys(), QStringList({ "Xapp/x-upper" }));
}

void tst_MimeTypeSettings::failedWriteIsShownAndKept()
{
    // A regular file where the folder belongs: the write fails, also for root.
    const QString dir = MimeDatabase::userModifiedMimeTypesDirectory();
    // The folder has to go before a file can take its name, and its parent has to exist for that
    // file to be created. chopped(1) removes the trailing separator, with which the path could not
    // name a file.
    QDir(dir).removeRecursively();
    QDir().mkpath(QFileInfo(dir.chopped(1)).path());
    {
        QFile blocker(dir.chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    MessageBoxWatcher boxes;
    QVERIFY(selectType("Xapp/x-upper"));
    typePatterns("*.upper;*.unsaved");
    closePage(true);
    // Only the write fails: the user gets one error box, while the new pattern has already been
    // applied to the database.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.at(0).title, QString("MIME Types"));
    QCOMPARE(boxes.seen.at(0).icon, QMessageBox::Critical);
    QVERIFY2(
        boxes.seen.at(0).text.contains("could not be saved"), qPrintable(boxes.seen.at(0).text));
    // In effect for this session all the same.
    QCOMPARE(
        ICore::mimeDatabase()->findByFile(QFileInfo("f.unsaved")).type(), QString("Xapp/x-upper"));

    // Once the folder can be made, the next write brings the change along.
    QVERIFY(QFile::remove(dir.chopped(1)));
    openPage();
    QVERIFY(selectType("text/x-beta"));
    typePatterns("*.beta;*.bet;*.later");
    closePage(true);
    // Still one box, so the second write went through without an error. It stores both types,
    // which shows that the failed change stayed marked although a different page widget made it.
    QCOMPARE(boxes.seen.size(), 1);
    const auto stored = readUserFile();
    QCOMPARE(stored.value("Xapp/x-upper").first, QString("*.upper;*.unsaved"));
    QCOMPARE(stored.value("text/x-beta").first, QString("*.beta;*.bet;*.later"));
}

QTEST_MAIN(tst_MimeTypeSettings)
#include "tst_mimetypesettings.moc"
