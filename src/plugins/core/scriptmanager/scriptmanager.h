#pragma once

#include "../core_global.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QScriptEngine;
QT_END_NAMESPACE

namespace Core {

// One line of the backtrace of an uncaught script exception.
struct ScriptBacktraceEntry
{
    QString function;
    QString fileName;
    int line = 0;
};

// One script engine shared by every plugin, with conversions for a few of the environment's
// types and global functions that open message boxes, input dialogs and file dialogs.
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

    // Runs script; true when it ends without an uncaught exception. The backtrace is emptied
    // first and filled only on failure; the error message is written only on failure.
    virtual bool evaluateScript(
        const QString &script, QString *errorMessage, QList<ScriptBacktraceEntry> *backtrace)
        = 0;
    virtual bool evaluateScript(const QString &script, QString *errorMessage) = 0;
    // Created on first use; a caller that keeps the pointer keeps the engine alive.
    virtual QScriptEnginePtr engine() = 0;
};

} // namespace Core
