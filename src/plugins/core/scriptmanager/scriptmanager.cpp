#include "scriptmanager_p.h"

#include <QScriptEngine>

namespace Core {
namespace Internal {

ScriptManagerPrivate::ScriptManagerPrivate(QObject *parent)
    : ScriptManager(parent)
{
}

ScriptManagerPrivate::~ScriptManagerPrivate() = default;

ScriptManager::QScriptEnginePtr ScriptManagerPrivate::engine()
{
    if (m_engine.isNull())
        m_engine = QScriptEnginePtr(new QScriptEngine);
    return m_engine;
}

bool ScriptManagerPrivate::evaluateScript(
    const QString &script, QString *errorMessage, QList<ScriptBacktraceEntry> *backtrace)
{
    QScriptEnginePtr scriptEngine = engine();
    scriptEngine->evaluate(script);
    if (!scriptEngine->hasUncaughtException())
        return true;
    if (errorMessage)
        *errorMessage = scriptEngine->uncaughtException().toString();
    if (backtrace)
        backtrace->clear();
    scriptEngine->clearExceptions();
    return false;
}

bool ScriptManagerPrivate::evaluateScript(const QString &script, QString *errorMessage)
{
    return evaluateScript(script, errorMessage, nullptr);
}

} // namespace Internal
} // namespace Core
