#pragma once

#include "core_global.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace Utils {
class AbstractMacroExpander;
}

namespace Core {

class VariableManagerPrivate;

// The registry of named text values substituted into user texts (external tool arguments and
// the like). It computes nothing itself: every lookup first emits variableUpdateRequested(),
// and the provider of that variable answers at once with insert() or remove().
// Values and descriptions are separate tables. GUI thread only.
class CORE_EXPORT VariableManager : public QObject
{
    Q_OBJECT

public:
    VariableManager();
    ~VariableManager() override;

    static VariableManager *instance();

    void insert(const QByteArray &variable, const QString &value);
    bool remove(const QByteArray &variable);
    QString value(const QByteArray &variable, bool *found = nullptr);
    QString value(const QByteArray &variable, const QString &defaultValue);

    // Resolves "%{Name}" references in texts against this manager.
    Utils::AbstractMacroExpander *macroExpander();

    void registerVariable(const QByteArray &variable, const QString &description);
    // The registered variables, in ascending byte order.
    QList<QByteArray> variables() const;
    QString variableDescription(const QByteArray &variable) const;

signals:
    void variableUpdateRequested(const QByteArray &variable);

private:
    VariableManagerPrivate *d;
};

} // namespace Core
