// The shared script engine: evaluation with backtraces, the type conversions and the global
// dialog functions, answered by the test kit's modal dialog answerer.

#include <core/editormanager/ieditor.h>
#include <core/scriptmanager/scriptmanager_p.h>
#include <coretestdoubles.h>
#include <modaldialoganswerer.h>

#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScriptEngine>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::ScriptManagerPrivate;

// Runs scripts on the engine of a ScriptManagerPrivate and checks what comes back: results, error
// texts, backtraces, converted objects and the dialogs the scripts open. Qt Test calls init() and
// cleanup() around each test function and each data row, so every row works on its own manager in
// m_manager. Dialogs are modal and block the evaluating script, so tests that expect one go
// through runAnswering(), which installs the handler first, evaluates second and leaves in
// m_answered whether the handler ran. Functions ending in _data fill the table that the function
// of the same name reads with QFETCH.
class tst_ScriptManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds init() and cleanup() by these names; under another name they would run once as
    // ordinary tests, and m_manager would be null in the others.
    void init();
    void cleanup();

    // The _data suffix ties a table to its test; the pair has to be renamed together, or the rows
    // no longer reach the QFETCH calls.
    void parseBacktrace_data();
    void parseBacktrace();
    void uncaughtException_data();
    void uncaughtException();
    void successLeavesErrorUntouched();
    void engineIsSharedAndSetUpOnce();
    void objectConversions();
    void editorListConversion();
    void tooFewArgumentsOpenNoDialog_data();
    void tooFewArgumentsOpenNoDialog();
    void messageBoxes_data();
    void messageBoxes();
    void dialogParent();
    void inputDialogs();
    void cancelledDialogsGiveNull_data();
    void cancelledDialogsGiveNull();
    void fileDialogs();

private:
    // Evaluates script on the shared engine while handler answers the first dialog it opens;
    // the test fails when no dialog opened.
    QScriptValue runAnswering(const QString &script, std::function<void(QWidget *)> handler);
    // Written by runAnswering(), whose return value is already taken by the script result. It
    // describes the latest call only, so a test that opens several dialogs checks it after each
    // one.
    bool m_answered = false;

    // Null between cleanup() and the next init(). engineIsSharedAndSetUpOnce() empties it early on
    // purpose, which cleanup() tolerates because resetting an empty pointer does nothing.
    std::unique_ptr<ScriptManagerPrivate> m_manager;
};

void tst_ScriptManager::init()
{
    m_manager.reset(new ScriptManagerPrivate);
}

void tst_ScriptManager::cleanup()
{
    m_manager.reset();
}

QScriptValue tst_ScriptManager::runAnswering(
    const QString &script, std::function<void(QWidget *)> handler)
{
    // Has to come before evaluate(): a modal dialog runs its own event loop inside that call, so
    // code placed after it could not close the dialog.
    TestKit::ModalDialogAnswerer *answerer = TestKit::answerNextModalDialog(std::move(handler));
    const QScriptValue result = m_manager->engine()->evaluate(script);
    // Read before the delete below, since the answerer holds the only record of whether a dialog
    // was met.
    m_answered = answerer->hasAnswered();
    delete answerer;
    return result;
}

// Builds the leftover entry that tests put into a backtrace list before handing it to
// evaluateScript(), to show that old contents do not survive the call.
static ScriptBacktraceEntry entry(const QString &function, const QString &file, int line)
{
    ScriptBacktraceEntry e;
    e.function = function;
    e.fileName = file;
    e.line = line;
    return e;
}

void tst_ScriptManager::parseBacktrace_data()
{
    // The input is one backtrace line; the other columns hold the entry expected from it. With
    // parsed false the remaining columns are placeholders that parseBacktrace() does not compare.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("lineNumber");

    QTest::newRow("at-sign") << "f()@script.js:12" << true << "f()"
                             << "script.js" << 12;
    // The first colon after the at-sign ends the file name.
    QTest::newRow("at-sign, drive letter") << "run()@C:/s.js:3" << true << "run()"
                                           << "C" << 0;
    QTest::newRow("at-sign, last one counts") << "a@b@c.js:4" << true << "a@b"
                                              << "c.js" << 4;
    QTest::newRow("no at-sign") << "nothing to read here" << false << ""
                                << "" << 0;
    // The colon in "f():x" stands before the at-sign and does not count; "script.js" after it has
    // none, so the line yields no entry.
    QTest::newRow("no colon after at-sign") << "f():x@script.js" << false << ""
                                            << "" << 0;
    // The second accepted form puts " at " between function and place, as the messages in
    // uncaughtException_data() do with "f() at 2".
    QTest::newRow("engine form") << "f() at script.js:2" << true << "f()"
                                 << "script.js" << 2;
    // Without a colon the text after " at " is the line number alone, so "5" leaves the file name
    // empty.
    QTest::newRow("engine form, no file") << "<eval>() at 5" << true << "<eval>()"
                                          << "" << 5;
    // Native functions have no source line; the -1 is kept as it stands and is not taken for a
    // parse failure.
    QTest::newRow("engine form, native") << "<native>() at -1" << true << "<native>()"
                                         << "" << -1;
    // Here the last colon ends the file name, unlike in the at-sign form: "C:/s.js:3" splits into
    // "C:/s.js" and 3, so the drive letter survives.
    QTest::newRow("engine form, drive letter") << "run() at C:/s.js:3" << true << "run()"
                                               << "C:/s.js" << 3;
    QTest::newRow("engine form, at in file") << "g() at /a b/x at y@z.js:7" << true << "g()"
                                             << "/a b/x at y@z.js" << 7;
}

void tst_ScriptManager::parseBacktrace()
{
    QFETCH(QString, line);
    QFETCH(bool, parsed);
    QFETCH(QString, function);
    QFETCH(QString, fileName);
    QFETCH(int, lineNumber);

    // parseBacktrace() is static and needs no engine. It takes a list of lines, and a line it
    // cannot read is dropped, so one input line gives one entry or none.
    const QList<ScriptBacktraceEntry> entries
        = ScriptManagerPrivate::parseBacktrace(QStringList(line));
    QCOMPARE(entries.size(), parsed ? 1 : 0);
    // Leaves before first() is called, which must not be used on an empty list.
    if (!parsed)
        return;
    QCOMPARE(entries.first().function, function);
    QCOMPARE(entries.first().fileName, fileName);
    QCOMPARE(entries.first().line, lineNumber);
}

void tst_ScriptManager::uncaughtException_data()
{
    QTest::addColumn<QString>("script");
    // Only the beginning of the message is fixed, because further frames and the engine's own
    // wording follow it.
    QTest::addColumn<QString>("messageStart");
    QTest::addColumn<QString>("firstFunction");
    QTest::addColumn<int>("firstLine");

    QTest::newRow("Error object") << "function f() {\n    throw new Error('boom');\n}\nf();\n"
                                  << "Exception at line 2: Error: boom\nf() at 2\n"
                                  << "f()" << 2;
    // A thrown string is no Error object, so the text after the line number is plain "boom"
    // without the "Error: " prefix of the row above. The frame of g() is expected all the same.
    QTest::newRow("thrown string") << "var a = 1;\nfunction g() { throw 'boom'; }\ng();\n"
                                   << "Exception at line 2: boom\ng() at 2\n"
                                   << "g()" << 2;
    // The failing call is outside any function, so the first frame is "<eval>()". The expected
    // text stops after "ReferenceError: " and leaves the rest to the engine.
    QTest::newRow("reference error") << "1;\nundefinedFunction();\n"
                                     << "Exception at line 2: ReferenceError: "
                                     << "<eval>()" << 2;
}

void tst_ScriptManager::uncaughtException()
{
    QFETCH(QString, script);
    QFETCH(QString, messageStart);
    QFETCH(QString, firstFunction);
    QFETCH(int, firstLine);

    QString error;
    QList<ScriptBacktraceEntry> backtrace;
    // A stale entry: the checks on first() below would see "old()" and "old.js" if
    // evaluateScript() appended to the list instead of replacing its contents.
    backtrace << entry(QLatin1String("old()"), QLatin1String("old.js"), 9);
    QVERIFY(!m_manager->evaluateScript(script, &error, &backtrace));

    QVERIFY2(error.startsWith(messageStart), qPrintable(error));
    QVERIFY(!backtrace.isEmpty());
    QCOMPARE(backtrace.first().function, firstFunction);
    QCOMPARE(backtrace.first().line, firstLine);
    // The script is evaluated without a file name, so the frame has none, and the message reads
    // "f() at 2" with nothing between " at " and the number.
    QVERIFY(backtrace.first().fileName.isEmpty());
    // Every backtrace line is part of the message.
    for (const ScriptBacktraceEntry &e : qAsConst(backtrace))
        QVERIFY2(error.contains(e.function), qPrintable(error));

    // The engine stays usable, and the short form reports the same text.
    QString again;
    // The same script fails a second time on the same engine, now without a backtrace argument.
    // Equal texts show that neither the missing list nor the earlier exception changes the
    // message.
    QVERIFY(!m_manager->evaluateScript(script, &again));
    QCOMPARE(again, error);
    // Goes past evaluateScript() straight to the engine; a pending exception left behind would
    // disturb this plain evaluation.
    QCOMPARE(m_manager->engine()->evaluate(QLatin1String("6 * 7")).toInt32(), 42);
}

void tst_ScriptManager::successLeavesErrorUntouched()
{
    QString error = QLatin1String("untouched");
    QList<ScriptBacktraceEntry> backtrace;
    backtrace << entry(QLatin1String("old()"), QLatin1String("old.js"), 9);

    // On success the two outputs behave differently: the error keeps its old text, while the
    // backtrace is emptied. Callers must therefore go by the return value and not by whether the
    // error string is empty.
    QVERIFY(m_manager->evaluateScript(QLatin1String("var answer = 6 * 7;"), &error, &backtrace));
    QCOMPARE(error, QLatin1String("untouched"));
    QVERIFY(backtrace.isEmpty());
    QVERIFY(m_manager->evaluateScript(QLatin1String("1;"), &error));
    QCOMPARE(error, QLatin1String("untouched"));

    // A syntax error is an uncaught exception too.
    QVERIFY(!m_manager->evaluateScript(QLatin1String("var = ;"), &error, &backtrace));
    QVERIFY2(
        error.startsWith(QLatin1String("Exception at line 1: SyntaxError")), qPrintable(error));
}

void tst_ScriptManager::engineIsSharedAndSetUpOnce()
{
    // A strong reference, held to the end of the test. The checks after m_manager.reset() depend
    // on it.
    const ScriptManager::QScriptEnginePtr first = m_manager->engine();
    QVERIFY(first);
    QCOMPARE(m_manager->engine(), first);

    // A global the caller changed stays: the functions are defined with the engine only.
    first->evaluate(QLatin1String("critical = 'replaced';"));
    QString error;
    // The script itself throws when critical is no longer the replaced string, so a true result
    // means evaluateScript() did not define the global functions again.
    QVERIFY(m_manager->evaluateScript(
        QLatin1String("if (critical !== 'replaced') throw 'reset';"), &error));
    QCOMPARE(m_manager->engine()->globalObject().property(QLatin1String("critical")).toString(),
        QLatin1String("replaced"));

    // A caller that keeps the engine keeps it after the manager.
    const QWeakPointer<QScriptEngine> weak = first.toWeakRef();
    m_manager.reset();
    QVERIFY(weak);
    QCOMPARE(first->evaluate(QLatin1String("1 + 1")).toInt32(), 2);
}

void tst_ScriptManager::objectConversions()
{
    QScriptEngine *engine = m_manager->engine().data();
    QMainWindow window;
    auto child = new QObject(&window);
    // Qt Script can expose child objects as properties under their object names. Without a name
    // the lookup of "child" below would find nothing in any case and prove nothing.
    child->setObjectName(QLatin1String("child"));
    QStatusBar *statusBar = window.statusBar();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QLatin1String("Veltranix"),
        QLatin1String("scripttest"));

    for (const char *name :
        { "QMainWindow*", "QStatusBar*", "QSettings*", "QList<Core::IEditor*>" })
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

    // The pointer is wrapped, not copied: toQObject() has to return the very same address.
    const QScriptValue windowValue = engine->toScriptValue(&window);
    QCOMPARE(windowValue.toQObject(), &window);
    // Child objects are not offered as properties.
    QVERIFY(!windowValue.property(QLatin1String("child")).isQObject());
    QCOMPARE(engine->toScriptValue(statusBar).toQObject(), statusBar);
    QCOMPARE(engine->toScriptValue(&settings).toQObject(), &settings);

    // The script never deletes what it was handed.
    {
        // QPointer becomes null when its object is destroyed, so it tells whether the garbage
        // collection took the window along.
        QPointer<QMainWindow> guard(&window);
        engine->globalObject().setProperty(QLatin1String("w"), windowValue);
        engine->evaluate(QLatin1String("w = null;"));
        engine->collectGarbage();
        QVERIFY(guard);
    }

    // The way back from script to C++: each wrapper gives the original pointer under its own type,
    // not just as a QObject.
    QCOMPARE(qscriptvalue_cast<QMainWindow *>(windowValue), &window);
    QCOMPARE(qscriptvalue_cast<QStatusBar *>(engine->toScriptValue(statusBar)), statusBar);
    QCOMPARE(qscriptvalue_cast<QSettings *>(engine->toScriptValue(&settings)), &settings);
    // Another object, or none at all, converts to null.
    QCOMPARE(qscriptvalue_cast<QMainWindow *>(engine->toScriptValue(statusBar)),
        static_cast<QMainWindow *>(nullptr));
    QCOMPARE(
        qscriptvalue_cast<QSettings *>(QScriptValue(engine, 3)), static_cast<QSettings *>(nullptr));
}

void tst_ScriptManager::editorListConversion()
{
    QScriptEngine *engine = m_manager->engine().data();
    TestKit::TestEditorBase first;
    TestKit::TestEditorBase second;

    // The list becomes a real script array of wrapped editors in the same order, so scripts can
    // use length and indexes on it.
    const QScriptValue array = engine->toScriptValue(QList<IEditor *>() << &first << &second);
    QVERIFY(array.isArray());
    QCOMPARE(array.property(QLatin1String("length")).toInt32(), 2);
    QCOMPARE(array.property(0).toQObject(), &first);
    QCOMPARE(array.property(1).toQObject(), &second);

    engine->globalObject().setProperty(QLatin1String("editors"), array);
    // An element that is no editor keeps its place as a null pointer: [editors[1], 5, editors[0]]
    // becomes second, nullptr, first. C++ code that takes such a list has to expect null entries.
    const QScriptValue mixed = engine->evaluate(QLatin1String("[editors[1], 5, editors[0]]"));
    QCOMPARE(qscriptvalue_cast<QList<IEditor *>>(mixed),
        QList<IEditor *>() << &second << nullptr << &first);
    QVERIFY(qscriptvalue_cast<QList<IEditor *>>(engine->evaluate(QLatin1String("[]"))).isEmpty());
}

void tst_ScriptManager::tooFewArgumentsOpenNoDialog_data()
{
    QTest::addColumn<QString>("script");
    // Message boxes report missing arguments as -1, the functions that return a value as null. The
    // column is text so that one table can hold both.
    QTest::addColumn<QString>("expected");

    // Message boxes need parent, title and text, so two arguments are one too few.
    QTest::newRow("critical") << "critical(null, 'title')"
                              << "-1";
    QTest::newRow("warning") << "warning(null, 'title')"
                             << "-1";
    QTest::newRow("information") << "information()"
                                 << "-1";
    QTest::newRow("yesNoQuestion") << "yesNoQuestion(null, 'title')"
                                   << "-1";
    // Input functions need parent, title and label before they open anything.
    QTest::newRow("getText") << "getText(null, 'title')"
                             << "null";
    QTest::newRow("getInteger") << "getInteger(null, 'title')"
                                << "null";
    QTest::newRow("getDouble") << "getDouble(null)"
                               << "null";
    // Declared with three arguments, but the items are needed too.
    QTest::newRow("getItem") << "getItem(null, 'title', 'label')"
                             << "null";
    // File functions need a parent and a caption; the directory and the filter may be left out, as
    // the rows of cancelledDialogsGiveNull_data() do.
    QTest::newRow("getOpenFileNames") << "getOpenFileNames(null)"
                                      << "null";
    QTest::newRow("getOpenFileName") << "getOpenFileName(null)"
                                     << "null";
    QTest::newRow("getSaveFileName") << "getSaveFileName()"
                                     << "null";
    QTest::newRow("getExistingDirectory") << "getExistingDirectory(null)"
                                          << "null";
}

void tst_ScriptManager::tooFewArgumentsOpenNoDialog()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);

    // Should a dialog open anyway, it is rejected, and the test fails below instead of hanging.
    std::unique_ptr<TestKit::ModalDialogAnswerer> guard(
        TestKit::answerNextModalDialog(TestKit::rejectDialog()));
    const QScriptValue result = m_manager->engine()->evaluate(script);
    QVERIFY(!guard->hasAnswered());
    // Null needs its own check. toInt32() turns null and undefined into 0, and toInt() on the text
    // "null" gives 0 too, so the integer comparison would accept the wrong kind of result.
    if (expected == QLatin1String("null"))
        QVERIFY2(result.isNull(), qPrintable(result.toString()));
    else
        QCOMPARE(result.toInt32(), expected.toInt());
}

void tst_ScriptManager::messageBoxes_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("icon");
    // The button the handler clicks; expected is the number the script then receives.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expected");

    // The result is written as a literal, not as the enum, because scripts compare against the
    // bare number: Ok is 0x400, which is 1024.
    QTest::newRow("critical") << "critical" << int(QMessageBox::Critical) << int(QMessageBox::Ok)
                              << 1024;
    QTest::newRow("warning") << "warning" << int(QMessageBox::Warning) << int(QMessageBox::Ok)
                             << 1024;
    QTest::newRow("information") << "information" << int(QMessageBox::Information)
                                 << int(QMessageBox::Ok) << 1024;
    // Yes is 0x4000, so 16384, and No in the next row is 0x10000, so 65536. Neither is 0 or -1, so
    // a script must compare the value and not test it for truth.
    QTest::newRow("yes") << "yesNoQuestion" << int(QMessageBox::Question) << int(QMessageBox::Yes)
                         << 16384;
    QTest::newRow("no") << "yesNoQuestion" << int(QMessageBox::Question) << int(QMessageBox::No)
                        << 65536;
}

void tst_ScriptManager::messageBoxes()
{
    QFETCH(QString, function);
    QFETCH(int, icon);
    QFETCH(int, button);
    QFETCH(int, expected);

    // The box is gone once evaluate() returns, so the handler copies what it showed into these
    // locals for the comparisons afterwards.
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QString shownTitle;
    QString shownText;
    QMessageBox::StandardButtons shownButtons;
    // The fourth argument is surplus and must change neither the text nor the buttons.
    const QScriptValue result = runAnswering(
        function + QLatin1String("(null, 'The title', 'The text', 'ignored')"), [&](QWidget *w) {
            auto box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            shownIcon = box->icon();
            shownTitle = box->windowTitle();
            shownText = box->text();
            shownButtons = box->standardButtons();
            // QDialogButtonBox and QMessageBox use the same numbers for their standard buttons,
            // which makes this cast valid. clickButton() returns a handler, called here at once
            // with the box.
            TestKit::clickButton(QDialogButtonBox::StandardButton(button))(w);
        });
    QVERIFY(m_answered);

    QCOMPARE(result.toInt32(), expected);
    QCOMPARE(int(shownIcon), icon);
    QCOMPARE(shownTitle, QLatin1String("The title"));
    QCOMPARE(shownText, QLatin1String("The text"));
    // Only the question offers a choice; the other three functions show a lone Ok button.
    QCOMPARE(shownButtons,
        function == QLatin1String("yesNoQuestion") ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_ScriptManager::dialogParent()
{
    QScriptEngine *engine = m_manager->engine().data();
    QWidget widget;
    QObject notAWidget;
    // A script can hold a widget in two ways: as a wrapped QObject and, below, as a variant with a
    // QWidget pointer. Both have to work as a dialog parent. newQObject() leaves ownership with Qt
    // by default, so the engine does not delete these stack objects.
    engine->globalObject().setProperty(QLatin1String("widget"), engine->newQObject(&widget));
    engine->globalObject().setProperty(
        QLatin1String("widgetVariant"), engine->newVariant(QVariant::fromValue(&widget)));
    engine->globalObject().setProperty(
        QLatin1String("notAWidget"), engine->newQObject(&notAWidget));

    // Script expressions, each pasted in as the first argument, for example
    // information(notAWidget, 't', 'x').
    const QStringList parents = QStringList()
        << QLatin1String("widget") << QLatin1String("widgetVariant") << QLatin1String("notAWidget")
        << QLatin1String("42");
    for (const QString &parent : parents) {
        QWidget *shownParent = nullptr;
        runAnswering(
            QLatin1String("information(") + parent + QLatin1String(", 't', 'x')"), [&](QWidget *w) {
                shownParent = w->parentWidget();
                TestKit::clickButton(QDialogButtonBox::Ok)(w);
            });
        QVERIFY2(m_answered, qPrintable(parent));
        // The prefix is case-sensitive: "widget" and "widgetVariant" match, "notAWidget" and "42"
        // do not. For those two the dialog must still open, just without a parent.
        const bool isWidget = parent.startsWith(QLatin1String("widget"));
        QVERIFY2(shownParent == (isWidget ? &widget : nullptr), qPrintable(parent));
    }
}

void tst_ScriptManager::inputDialogs()
{
    // Four arguments: the given value, the full 32-bit range.
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    QScriptValue result = runAnswering(
        QLatin1String("getInteger(null, 'Count', 'How many?', 42)"), [&](QWidget *w) {
            auto dialog = qobject_cast<QInputDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QLatin1String("Count"));
            QCOMPARE(dialog->labelText(), QLatin1String("How many?"));
            minimum = dialog->intMinimum();
            maximum = dialog->intMaximum();
            value = dialog->intValue();
            QCOMPARE(dialog->intStep(), 1);
            // Differs from the preset 42, so the result shows that the number comes from the
            // dialog and not from the argument.
            dialog->setIntValue(-7);
            dialog->accept();
        });
    QVERIFY(m_answered);
    QCOMPARE(value, 42);
    // Written as a subtraction because 2147483648 does not fit into a 32-bit int, so its negation
    // would not be an int expression.
    QCOMPARE(minimum, -2147483647 - 1);
    QCOMPARE(maximum, 2147483647);
    QCOMPARE(result.toInt32(), -7);

    result = runAnswering(
        QLatin1String("getDouble(null, 'Ratio', 'Which?', 0.5, -1, 2)"), [&](QWidget *w) {
            auto dialog = qobject_cast<QInputDialog *>(w);
            QVERIFY(dialog);
            // With no decimals argument given, one decimal is shown. The values 0.5 and 1.5 fit
            // that, so no rounding blurs the comparisons.
            QCOMPARE(dialog->doubleDecimals(), 1);
            QCOMPARE(dialog->doubleMinimum(), -1.0);
            QCOMPARE(dialog->doubleMaximum(), 2.0);
            QCOMPARE(dialog->doubleValue(), 0.5);
            dialog->setDoubleValue(1.5);
            dialog->accept();
        });
    QVERIFY(m_answered);
    QCOMPARE(result.toNumber(), 1.5);

    result = runAnswering(
        QLatin1String("getText(null, 'Name', 'Your name:', 'initial')"), [&](QWidget *w) {
            auto dialog = qobject_cast<QInputDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->textValue(), QLatin1String("initial"));
            QCOMPARE(dialog->textEchoMode(), QLineEdit::Normal);
            dialog->setTextValue(QLatin1String("Ada"));
            dialog->accept();
        });
    QVERIFY(m_answered);
    QCOMPARE(result.toString(), QLatin1String("Ada"));

    // Current index and an editable flag given as a non-zero integer.
    result = runAnswering(QLatin1String("getItem(null, 'Pick', 'One of:', ['red', 'green', "
                                        "'blue'], 1, 2)"),
        [&](QWidget *w) {
            auto dialog = qobject_cast<QInputDialog *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->comboBoxItems(),
                QStringList() << QLatin1String("red") << QLatin1String("green")
                              << QLatin1String("blue"));
            // Index 1 counts from zero and so preselects "green", the second item.
            QCOMPARE(dialog->textValue(), QLatin1String("green"));
            QVERIFY(dialog->isComboBoxEditable());
            // Not among the items; only an editable box can return it, so this checks the effect
            // of the flag as well.
            dialog->setTextValue(QLatin1String("purple"));
            dialog->accept();
        });
    QVERIFY(m_answered);
    QCOMPARE(result.toString(), QLatin1String("purple"));

    // Items that are no array give an empty list; not editable by default.
    result
        = runAnswering(QLatin1String("getItem(null, 'Pick', 'One of:', 'red')"), [&](QWidget *w) {
              auto dialog = qobject_cast<QInputDialog *>(w);
              QVERIFY(dialog);
              QVERIFY(dialog->comboBoxItems().isEmpty());
              QVERIFY(!dialog->isComboBoxEditable());
              dialog->accept();
          });
    QVERIFY(m_answered);
    // Accepting gives a string even when there was nothing to pick. Null is left for the cancelled
    // dialog, so a script can tell the two apart.
    QVERIFY(result.isString());
}

void tst_ScriptManager::cancelledDialogsGiveNull_data()
{
    QTest::addColumn<QString>("script");

    // Each row passes just the arguments its function requires, so the null can only come from the
    // rejection and not from a missing argument. m_answered confirms that a dialog was really
    // open.
    QTest::newRow("getText") << "getText(null, 't', 'l')";
    QTest::newRow("getInteger") << "getInteger(null, 't', 'l')";
    QTest::newRow("getDouble") << "getDouble(null, 't', 'l')";
    QTest::newRow("getItem") << "getItem(null, 't', 'l', ['a'])";
    QTest::newRow("getOpenFileNames") << "getOpenFileNames(null, 'c')";
    QTest::newRow("getOpenFileName") << "getOpenFileName(null, 'c')";
    QTest::newRow("getSaveFileName") << "getSaveFileName(null, 'c')";
    QTest::newRow("getExistingDirectory") << "getExistingDirectory(null, 'c')";
}

void tst_ScriptManager::cancelledDialogsGiveNull()
{
    QFETCH(QString, script);
    const QScriptValue result = runAnswering(script, TestKit::rejectDialog());
    QVERIFY(m_answered);
    QVERIFY2(result.isNull(), qPrintable(result.toString()));
}

void tst_ScriptManager::fileDialogs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath(QLatin1String("a.txt"));
    const QString b = dir.filePath(QLatin1String("b.txt"));
    // The files have to exist, because the two open functions accept existing files only.
    for (const QString &name : { a, b }) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QLatin1String("sub")));
    const QString sub = dir.filePath(QLatin1String("sub"));
    // One argument list serves all four functions, getExistingDirectory included, although a name
    // filter is of no use for choosing a folder.
    const QString args
        = QLatin1String("(null, 'Caption', '") + dir.path() + QLatin1String("', 'Text (*.txt)')");

    // Filled by the handler while the dialog is open and overwritten by the next one, so each
    // group of comparisons belongs right after its runAnswering() call.
    struct Shown
    {
        QString caption;
        QString directory;
        QStringList filters;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    } shown;
    // Makes a handler that records the dialog's settings and then accepts with the given name
    // typed in. The name is captured by value so that the handler does not depend on the
    // argument's lifetime; shown is captured by reference so that the results reach the test.
    auto answer = [&](const QString &typed) {
        return [&, typed](QWidget *w) {
            auto dialog = qobject_cast<QFileDialog *>(w);
            QVERIFY(dialog);
            shown.caption = dialog->windowTitle();
            shown.directory = dialog->directory().absolutePath();
            shown.filters = dialog->nameFilters();
            shown.acceptMode = dialog->acceptMode();
            shown.fileMode = dialog->fileMode();
            // This is the object name of the input line in Qt's own file dialog. A native platform
            // dialog has no such child, so the test relies on the Qt one being used.
            auto edit = dialog->findChild<QLineEdit *>(QLatin1String("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept"); // protected in QFileDialog
        };
    };

    // Several names are typed in quotes with a space between them, the notation Qt's dialog splits
    // into separate files. They are relative to the directory shown, so the results are full
    // paths.
    QScriptValue result = runAnswering(
        QLatin1String("getOpenFileNames") + args, answer(QLatin1String("\"a.txt\" \"b.txt\"")));
    QVERIFY(m_answered);
    QVERIFY(result.isArray());
    QStringList files = qscriptvalue_cast<QStringList>(result);
    // Sorted because the order of the selected files is not part of what is checked.
    files.sort();
    QCOMPARE(files, QStringList() << a << b);
    QCOMPARE(shown.caption, QLatin1String("Caption"));
    QCOMPARE(shown.directory, QDir(dir.path()).absolutePath());
    QCOMPARE(shown.filters, QStringList(QLatin1String("Text (*.txt)")));
    QCOMPARE(shown.acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(shown.fileMode, QFileDialog::ExistingFiles);

    result = runAnswering(QLatin1String("getOpenFileName") + args, answer(QLatin1String("b.txt")));
    QVERIFY(m_answered);
    QCOMPARE(result.toString(), b);
    QCOMPARE(shown.acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(shown.fileMode, QFileDialog::ExistingFile);

    // The file does not exist yet. AnyFile mode allows that, whereas the existing-file modes above
    // would refuse the name.
    result
        = runAnswering(QLatin1String("getSaveFileName") + args, answer(QLatin1String("new.txt")));
    QVERIFY(m_answered);
    QCOMPARE(result.toString(), dir.filePath(QLatin1String("new.txt")));
    QCOMPARE(shown.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(shown.fileMode, QFileDialog::AnyFile);

    result
        = runAnswering(QLatin1String("getExistingDirectory") + args, answer(QLatin1String("sub")));
    QVERIFY(m_answered);
    QCOMPARE(result.toString(), sub);
    // The same accept mode as for getSaveFileName(); the Directory file mode is what distinguishes
    // the two dialogs here.
    QCOMPARE(shown.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(shown.fileMode, QFileDialog::Directory);
}

// Creates a QApplication, which the widgets and dialogs need; a main function without GUI support
// would not do. The moc include below it is required because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(tst_ScriptManager)

#include "tst_scriptmanager.moc"
