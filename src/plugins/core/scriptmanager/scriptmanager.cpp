/*
 * Runs scripts in one engine that is created on first use and then kept. Setting it up registers
 * conversions for a few Qt and editor types and installs global functions through which a script
 * can open message, input and file dialogs. These functions check their own argument count and
 * return null, or -1 for message boxes, when too few are given. Evaluation runs in a context of
 * its own and turns an uncaught exception into a message and a parsed backtrace.
 */
#include "scriptmanager_p.h"

#include "../editormanager/ieditor.h"

#include <utils/qtcassert.h>

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QScriptContext>
#include <QScriptEngine>
#include <QSettings>
#include <QStatusBar>

#include <climits>

namespace Core {
namespace Internal {

namespace {

// The texts belong to the interface's context, whichever class shows them.
QString translate(const char *text)
{
    return QCoreApplication::translate("Core::ScriptManager", text);
}

// Type conversions --------------------------------------------------------------------------

template <class T> QScriptValue objectToScript(QScriptEngine *engine, T *const &object)
{
    // The script only borrows the object: it never deletes it.
    return engine->newQObject(
        object, QScriptEngine::QtOwnership, QScriptEngine::ExcludeChildObjects);
}

// Gives null when the value holds no object or one of another type.
template <class T> void objectFromScript(const QScriptValue &value, T *&object)
{
    object = qobject_cast<T *>(value.toQObject());
}

// Both registrations are needed: the first makes the pointer type known to Qt by name, the second
// tells this engine how to convert it in each direction.
template <class T> void registerObjectConversion(QScriptEngine *engine, const char *name)
{
    qRegisterMetaType<T *>(name);
    qScriptRegisterMetaType<T *>(engine, objectToScript<T>, objectFromScript<T>);
}

QScriptValue editorsToScript(QScriptEngine *engine, const QList<IEditor *> &editors)
{
    QScriptValue array = engine->newArray(uint(editors.size()));
    for (int i = 0; i < editors.size(); ++i)
        array.setProperty(quint32(i), engine->toScriptValue(editors.at(i)));
    return array;
}

// Reads the value as an array. Without a length property the count is 0 and the list ends up
// empty; an element that does not convert is appended as null, so positions are kept.
void editorsFromScript(const QScriptValue &value, QList<IEditor *> &editors)
{
    editors.clear();
    const quint32 count = value.property(QLatin1String("length")).toUInt32();
    for (quint32 i = 0; i < count; ++i)
        editors.append(qscriptvalue_cast<IEditor *>(value.property(i)));
}

// Global functions --------------------------------------------------------------------------

// Argument 0 of every function: the parent of its dialog, when it is a widget.
QWidget *parentWidget(const QScriptValue &value)
{
    if (QObject *object = value.toQObject())
        return qobject_cast<QWidget *>(object);
    // A widget pointer can also arrive wrapped in a variant instead of as a script object.
    if (value.isVariant()) {
        const QVariant variant = value.toVariant();
        if (variant.canConvert<QWidget *>())
            return variant.value<QWidget *>();
    }
    return nullptr;
}

// The default stands in for an absent argument only. A script that passes undefined explicitly
// gets the text "undefined" here, and 0 from intArgument().
QString stringArgument(QScriptContext *context, int index, const QString &defaultValue = QString())
{
    return context->argumentCount() > index ? context->argument(index).toString() : defaultValue;
}

qint32 intArgument(QScriptContext *context, int index, qint32 defaultValue)
{
    return context->argumentCount() > index ? context->argument(index).toInt32() : defaultValue;
}

double numberArgument(QScriptContext *context, int index, double defaultValue)
{
    return context->argumentCount() > index ? context->argument(index).toNumber() : defaultValue;
}

// Returns the value of the pressed standard button, or -1 with fewer than three arguments. Yes and
// No are both non-zero, so a script has to compare the answer of yesNoQuestion() with a button
// value instead of testing it for truth.
QScriptValue messageBox(QScriptContext *context, QScriptEngine *engine, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons)
{
    if (context->argumentCount() < 3)
        return QScriptValue(engine, -1);
    QMessageBox box(icon, context->argument(1).toString(), context->argument(2).toString(), buttons,
        parentWidget(context->argument(0)));
    return QScriptValue(engine, box.exec());
}

QScriptValue critical(QScriptContext *context, QScriptEngine *engine)
{
    return messageBox(context, engine, QMessageBox::Critical, QMessageBox::Ok);
}

QScriptValue warning(QScriptContext *context, QScriptEngine *engine)
{
    return messageBox(context, engine, QMessageBox::Warning, QMessageBox::Ok);
}

QScriptValue information(QScriptContext *context, QScriptEngine *engine)
{
    return messageBox(context, engine, QMessageBox::Information, QMessageBox::Ok);
}

QScriptValue yesNoQuestion(QScriptContext *context, QScriptEngine *engine)
{
    return messageBox(context, engine, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
}

// Cancelling gives null, while accepting an empty field gives an empty string, so a script can
// tell the two apart. The optional fourth argument is the initial text.
QScriptValue getText(QScriptContext *context, QScriptEngine *engine)
{
    if (context->argumentCount() < 3)
        return engine->nullValue();
    bool ok = false;
    const QString text
        = QInputDialog::getText(parentWidget(context->argument(0)), context->argument(1).toString(),
            context->argument(2).toString(), QLineEdit::Normal, stringArgument(context, 3), &ok);
    return ok ? QScriptValue(engine, text) : engine->nullValue();
}

// Optional arguments 3, 4 and 5 are the initial value, the minimum and the maximum; left out, they
// are 0 and the full int range. The literal 1 is the step of the spin box.
QScriptValue getInteger(QScriptContext *context, QScriptEngine *engine)
{
    if (context->argumentCount() < 3)
        return engine->nullValue();
    bool ok = false;
    const int value
        = QInputDialog::getInt(parentWidget(context->argument(0)), context->argument(1).toString(),
            context->argument(2).toString(), intArgument(context, 3, 0),
            intArgument(context, 4, INT_MIN), intArgument(context, 5, INT_MAX), 1, &ok);
    return ok ? QScriptValue(engine, value) : engine->nullValue();
}

QScriptValue getDouble(QScriptContext *context, QScriptEngine *engine)
{
    if (context->argumentCount() < 3)
        return engine->nullValue();
    bool ok = false;
    // The literal 1 is the number of decimals here, not a step as in getInteger(): 2.5 can be
    // entered, 2.55 cannot. The default limits are those of a 32-bit integer.
    const double value = QInputDialog::getDouble(parentWidget(context->argument(0)),
        context->argument(1).toString(), context->argument(2).toString(),
        numberArgument(context, 3, 0.0), numberArgument(context, 4, -2147483648.0),
        numberArgument(context, 5, 2147483647.0), 1, &ok);
    return ok ? QScriptValue(engine, value) : engine->nullValue();
}

// Argument 3 is the list of choices, argument 4 the index selected at first, argument 5 whether
// the user may type a text of their own. The last is read as an integer, so a script's true
// arrives as 1; with it the result need not be one of the choices.
QScriptValue getItem(QScriptContext *context, QScriptEngine *engine)
{
    if (context->argumentCount() < 4)
        return engine->nullValue();
    bool ok = false;
    const QString item
        = QInputDialog::getItem(parentWidget(context->argument(0)), context->argument(1).toString(),
            context->argument(2).toString(), qscriptvalue_cast<QStringList>(context->argument(3)),
            intArgument(context, 4, 0), intArgument(context, 5, 0) != 0, &ok);
    return ok ? QScriptValue(engine, item) : engine->nullValue();
}

// Runs a file dialog from the arguments (parent, caption, directory, filter); the selected files,
// or an empty list with accepted false when the user cancels.
QStringList runFileDialog(QScriptContext *context, QFileDialog::AcceptMode acceptMode,
    QFileDialog::FileMode fileMode, bool *accepted)
{
    // The callers have made sure of the first two arguments; directory and filter may be absent
    // and are then empty.
    QFileDialog dialog(parentWidget(context->argument(0)), context->argument(1).toString(),
        stringArgument(context, 2), stringArgument(context, 3));
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    if (fileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    *accepted = dialog.exec() == QDialog::Accepted;
    if (!*accepted)
        return QStringList();
    const QStringList files = dialog.selectedFiles();
    // Only reports an empty selection and carries on, so callers still have to handle an empty
    // list.
    QTC_CHECK(!files.isEmpty());
    return files;
}

// Shared by the dialogs that give one path. Returns the first selected file as a string, or null.
QScriptValue singleFileDialog(QScriptContext *context, QScriptEngine *engine,
    QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode)
{
    if (context->argumentCount() < 2)
        return engine->nullValue();
    bool accepted = false;
    const QStringList files = runFileDialog(context, acceptMode, fileMode, &accepted);
    // An accepted dialog without a selection chose nothing, as a cancelled one.
    if (files.isEmpty())
        return engine->nullValue();
    return QScriptValue(engine, files.front());
}

QScriptValue getOpenFileNames(QScriptContext *context, QScriptEngine *engine)
{
    if (context->argumentCount() < 2)
        return engine->nullValue();
    bool accepted = false;
    const QStringList files
        = runFileDialog(context, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, &accepted);
    // Tests the flag rather than the list, so null stands for a cancelled dialog and any accepted
    // one yields an array.
    if (!accepted)
        return engine->nullValue();
    return engine->toScriptValue(files);
}

QScriptValue getOpenFileName(QScriptContext *context, QScriptEngine *engine)
{
    return singleFileDialog(context, engine, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QScriptValue getSaveFileName(QScriptContext *context, QScriptEngine *engine)
{
    return singleFileDialog(context, engine, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

QScriptValue getExistingDirectory(QScriptContext *context, QScriptEngine *engine)
{
    // Directory with ShowDirsOnly is what directory-only selection is spelled as now.
    return singleFileDialog(context, engine, QFileDialog::AcceptSave, QFileDialog::Directory);
}

// One row of the table from which setUpEngine() fills the global object.
struct GlobalFunction
{
    const char *name;
    QScriptEngine::FunctionSignature function;
    // Visible to scripts as the length of the function. The engine does not enforce it, which is
    // why the functions count their arguments themselves.
    int declaredCount;
};

// A function becomes callable from scripts by getting a row here, under the name in the first
// column.
const GlobalFunction globalFunctions[] = {
    { "critical", critical, 3 },
    { "warning", warning, 3 },
    { "information", information, 3 },
    { "yesNoQuestion", yesNoQuestion, 3 },
    { "getText", getText, 3 },
    { "getInteger", getInteger, 3 },
    { "getDouble", getDouble, 3 },
    { "getItem", getItem, 3 },
    { "getOpenFileNames", getOpenFileNames, 2 },
    { "getOpenFileName", getOpenFileName, 2 },
    { "getSaveFileName", getSaveFileName, 2 },
    { "getExistingDirectory", getExistingDirectory, 2 },
};

// Splits one backtrace line into function, file and line number. Returns false and leaves the
// entry untouched if neither form matches. A line number that is not numeric becomes 0.
bool parseLine(const QString &line, ScriptBacktraceEntry *entry)
{
    // The engine writes "function at file:line", or "function at line" when the script has no
    // file name; file names may hold " at " and colons, function names hold neither.
    const QLatin1String at(" at ");
    const int atPos = line.indexOf(at);
    const int firstAtSign = line.indexOf(QLatin1Char('@'));
    // Whichever separator comes first decides the form, so "foo@/a at b.js:12" is not cut at the "
    // at " inside its file name.
    if (atPos >= 0 && (firstAtSign < 0 || atPos < firstAtSign)) {
        const QString location = line.mid(atPos + at.size());
        const int colon = location.lastIndexOf(QLatin1Char(':'));
        entry->function = line.left(atPos);
        entry->fileName = colon >= 0 ? location.left(colon) : QString();
        entry->line = location.midRef(colon + 1).toInt();
        return true;
    }

    // "function@file:line"
    const int atSign = line.lastIndexOf(QLatin1Char('@'));
    if (atSign < 0)
        return false;
    const int colon = line.indexOf(QLatin1Char(':'), atSign + 1);
    if (colon < 0)
        return false;
    entry->function = line.left(atSign);
    entry->fileName = line.mid(atSign + 1, colon - atSign - 1);
    entry->line = line.midRef(colon + 1).toInt();
    return true;
}

} // namespace

ScriptManagerPrivate::ScriptManagerPrivate(QObject *parent)
    : ScriptManager(parent)
{
}

ScriptManagerPrivate::~ScriptManagerPrivate() = default;

ScriptManager::QScriptEnginePtr ScriptManagerPrivate::engine()
{
    return setUpEngine();
}

ScriptManager::QScriptEnginePtr ScriptManagerPrivate::setUpEngine()
{
    // All callers share the one engine, so whatever a script leaves in the global object is there
    // for the next script.
    if (!m_engine.isNull())
        return m_engine;

    m_engine = QScriptEnginePtr(new QScriptEngine);
    QScriptEngine *engine = m_engine.data();

    registerObjectConversion<QMainWindow>(engine, "QMainWindow*");
    registerObjectConversion<QStatusBar>(engine, "QStatusBar*");
    registerObjectConversion<QSettings>(engine, "QSettings*");
    qRegisterMetaType<QList<IEditor *>>("QList<Core::IEditor*>");
    // A list is no object pointer, so it is registered with its own pair of functions, which go
    // through a script array.
    qScriptRegisterMetaType<QList<IEditor *>>(engine, editorsToScript, editorsFromScript);

    QScriptValue global = engine->globalObject();
    for (const GlobalFunction &f : globalFunctions) {
        global.setProperty(QLatin1String(f.name), engine->newFunction(f.function, f.declaredCount));
    }
    return m_engine;
}

// Lines that fit neither form are skipped, so the result can be shorter than the input.
QList<ScriptBacktraceEntry> ScriptManagerPrivate::parseBacktrace(const QStringList &lines)
{
    QList<ScriptBacktraceEntry> entries;
    for (const QString &line : lines) {
        ScriptBacktraceEntry entry;
        if (parseLine(line, &entry))
            entries.append(entry);
    }
    return entries;
}

// Returns true if the script ran without an uncaught exception. Both output pointers may be null.
// The backtrace is emptied at the start even on success, whereas the error message is written only
// on failure.
bool ScriptManagerPrivate::evaluateScript(
    const QString &script, QString *errorMessage, QList<ScriptBacktraceEntry> *backtrace)
{
    const QScriptEnginePtr engine = setUpEngine();
    if (backtrace)
        backtrace->clear();

    // Variables the script declares with var live in this context and vanish with popContext(),
    // which has to be reached on every path. An early return in between would leave the context on
    // the engine's stack.
    engine->pushContext();
    // The script has no file name and its lines count from 1, so the line in the message matches
    // the line in the script text.
    engine->evaluate(script, QString(), 1);
    const bool failed = engine->hasUncaughtException();
    if (failed) {
        // The exception has to be read before anything else is evaluated, since the next
        // evaluate() clears it.
        const int line = engine->uncaughtExceptionLineNumber();
        const QStringList lines = engine->uncaughtExceptionBacktrace();
        if (backtrace)
            *backtrace = parseBacktrace(lines);
        // The text of what was thrown ("Error: boom"), not that of the Error constructor.
        const QScriptValue exception = engine->uncaughtException();
        const QString errorText
            = exception.isValid() ? exception.toString() : translate("Unknown error");
        if (errorMessage) {
            *errorMessage
                = translate("Exception at line %1: %2\n%3")
                      .arg(QString::number(line), errorText, lines.join(QLatin1Char('\n')));
        }
    }
    engine->popContext();
    return !failed;
}

// For callers that want just the message: the parsed backtrace is dropped, but its raw lines are
// still part of the message.
bool ScriptManagerPrivate::evaluateScript(const QString &script, QString *errorMessage)
{
    QList<ScriptBacktraceEntry> backtrace;
    return evaluateScript(script, errorMessage, &backtrace);
}

} // namespace Internal
} // namespace Core
