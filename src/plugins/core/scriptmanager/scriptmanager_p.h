#pragma once

#include "scriptmanager.h"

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

private:
    QScriptEnginePtr m_engine;
};

} // namespace Internal
} // namespace Core
