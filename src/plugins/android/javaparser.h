#pragma once

#include <buildora/ioutputparser.h>

#include <QRegExp>
#include <QStringList>

namespace Android {
namespace Internal {

// Turns the Java compiler's messages in Ant's output ("    [javac] /a/B.java:12: error: ...")
// into compile tasks at the source file and line.
class JavaParser : public Buildora::IOutputParser
{
    Q_OBJECT

public:
    JavaParser();

    // A message's path is replaced by the first of these files that ends with it.
    void setProjectFiles(const QStringList &files);

    void stdOutput(const QString &line) override;
    void stdError(const QString &line) override;

private:
    QRegExp m_javaRegExp;
    QStringList m_projectFiles;
};

} // namespace Internal
} // namespace Android
