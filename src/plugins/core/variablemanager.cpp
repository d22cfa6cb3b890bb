#include "variablemanager.h"

#include "vmmapexpander.h"

#include <QHash>
#include <QMap>

namespace Core {

class VariableManagerPrivate
{
public:
    QHash<QByteArray, QString> m_map;
    VMMapExpander m_macroExpander;
    QMap<QByteArray, QString> m_descriptions;
};

static VariableManager *m_instance = nullptr;

bool VMMapExpander::lookupMacroValue(const QString &name, QString *ret)
{
    bool found = false;
    VariableManager *vm = VariableManager::instance();
    *ret = vm ? vm->value(name.toUtf8(), &found) : QString();
    return found;
}

VariableManager::VariableManager()
    : d(new VariableManagerPrivate)
{
    m_instance = this;
}

VariableManager::~VariableManager()
{
    m_instance = nullptr;
    delete d;
}

VariableManager *VariableManager::instance()
{
    return m_instance;
}

void VariableManager::insert(const QByteArray &variable, const QString &value)
{
    d->m_map.insert(variable, value);
}

bool VariableManager::remove(const QByteArray &variable)
{
    return d->m_map.remove(variable) > 0;
}

QString VariableManager::value(const QByteArray &variable, bool *found)
{
    emit variableUpdateRequested(variable);
    const auto it = d->m_map.constFind(variable);
    const bool exists = it != d->m_map.constEnd();
    if (found)
        *found = exists;
    return exists ? it.value() : QString();
}

QString VariableManager::value(const QByteArray &variable, const QString &defaultValue)
{
    emit variableUpdateRequested(variable);
    return d->m_map.value(variable, defaultValue);
}

Utils::AbstractMacroExpander *VariableManager::macroExpander()
{
    return &d->m_macroExpander;
}

void VariableManager::registerVariable(const QByteArray &variable, const QString &description)
{
    d->m_descriptions.insert(variable, description);
}

QList<QByteArray> VariableManager::variables() const
{
    return d->m_descriptions.keys();
}

QString VariableManager::variableDescription(const QByteArray &variable) const
{
    return d->m_descriptions.value(variable);
}

} // namespace Core
