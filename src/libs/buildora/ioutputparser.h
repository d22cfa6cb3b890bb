#pragma once

#include "buildora_global.h"
#include "task.h"

#include <QObject>

namespace Buildora {

// Reads a tool's output line by line and turns what it recognises into tasks; lines go on to
// the parser chained behind it.
class BUILDORA_EXPORT IOutputParser : public QObject
{
    Q_OBJECT

public:
    IOutputParser();
    ~IOutputParser() override;

    // Chains a parser behind this one (taking ownership) or behind the last of the chain.
    void appendOutputParser(IOutputParser *parser);
    IOutputParser *childParser() const { return m_parser; }

    virtual void stdOutput(const QString &line);
    virtual void stdError(const QString &line);
    virtual bool hasFatalErrors() const;
    virtual void setWorkingDirectory(const QString &directory);

signals:
    void addOutput(const QString &text);
    void addTask(const Buildora::Task &task);

private:
    IOutputParser *m_parser = nullptr;
};

} // namespace Buildora
