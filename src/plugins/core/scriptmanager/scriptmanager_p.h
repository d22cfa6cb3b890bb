#pragma once

#include "scriptmanager.h"

#include <QStringList>

namespace Core {
namespace Internal {

class ScriptManagerPrivate : public ScriptManager
{
    Q_OBJECT

public:
    explicit ScriptManagerPrivate(QObject *parent = nullptr);
    ~ScriptManagerPrivate() override;

    bool evaluateScript(const QString &script, QString *errorMessage,
        QList<ScriptBacktraceEntry> *backtrace) override;
    bool evaluateScript(const QString &script, QString *errorMessage) override;
    QScriptEnginePtr engine() override;

    // The entries of the backtrace lines that can be read: "function at file:line" (or
    // "function at line" without a file), as the engine writes them, and "function@file:line".
    static QList<ScriptBacktraceEntry> parseBacktrace(const QStringList &lines);

private:
    QScriptEnginePtr setUpEngine();

    QScriptEnginePtr m_engine;
};

} // namespace Internal
} // namespace Core
