#pragma once

#include "versiona_global.h"

#include <QHash>
#include <QStringList>

namespace Versiona {

// The values of qmake variables in a mkspec or project file. Reads plain assignments
// (VAR = a b, VAR += c, VAR -= a, VAR *= c) with comments and "\" line continuations; scopes,
// functions and includes are skipped.
class VERSIONA_EXPORT ProFileEvaluator
{
public:
    ProFileEvaluator() = default;

    bool readFile(const QString &fileName, QString *errorString = nullptr);
    void readContents(const QString &contents);

    QStringList values(const QString &variable) const { return m_values.value(variable); }
    QString value(const QString &variable) const { return values(variable).join(QLatin1Char(' ')); }
    void setValues(const QString &variable, const QStringList &values);

private:
    QHash<QString, QStringList> m_values;
};

} // namespace Versiona
