#include "profileevaluator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace Versiona {

bool ProFileEvaluator::readFile(const QString &fileName, QString *errorString)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errorString) {
            *errorString = QCoreApplication::translate("Versiona::ProFileEvaluator",
                "Cannot read %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
        }
        return false;
    }
    readContents(QString::fromUtf8(file.readAll()));
    return true;
}

void ProFileEvaluator::readContents(const QString &contents)
{
    static const QRegularExpression assignment(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_.]*)\\s*([+\\-*]?=)\\s*(.*)$"));
    QString logical;
    const QStringList lines = contents.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.endsWith(QLatin1Char('\\'))) {
            logical += line.left(line.size() - 1) + QLatin1Char(' ');
            continue;
        }
        logical += line;
        const QRegularExpressionMatch match = assignment.match(logical.trimmed());
        logical.clear();
        if (!match.hasMatch())
            continue;
        const QString variable = match.captured(1);
        const QString op = match.captured(2);
        const QStringList words = match.captured(3).split(QRegularExpression(QStringLiteral("\\s+")),
            Qt::SkipEmptyParts);
        QStringList &values = m_values[variable];
        if (op == QLatin1String("=")) {
            values = words;
        } else if (op == QLatin1String("+=")) {
            values += words;
        } else if (op == QLatin1String("-=")) {
            for (const QString &word : words)
                values.removeAll(word);
        } else {
            for (const QString &word : words) {
                if (!values.contains(word))
                    values.append(word);
            }
        }
    }
}

void ProFileEvaluator::setValues(const QString &variable, const QStringList &values)
{
    m_values.insert(variable, values);
}

} // namespace Versiona
