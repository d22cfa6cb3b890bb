#pragma once

#include "../core_global.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>

QT_BEGIN_NAMESPACE
class QScriptEngine;
QT_END_NAMESPACE

namespace Core {

struct ScriptBacktraceEntry
{
    QString function;
    QString fileName;
    int line = 0;
};

// One script engine shared by every plugin.
class CORE_EXPORT ScriptManager : public QObject
{
    Q_OBJECT

public:
    typedef QSharedPointer<QScriptEngine> QScriptEnginePtr;

    explicit ScriptManager(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~ScriptManager() override = default;

    virtual bool evaluateScript(
        const QString &script, QString *errorMessage, QList<ScriptBacktraceEntry> *backtrace)
        = 0;
    virtual bool evaluateScript(const QString &script, QString *errorMessage) = 0;
    // Created on first use; a caller that keeps the pointer keeps the engine alive.
    virtual QScriptEnginePtr engine() = 0;
};

} // namespace Core
