#include "basefilewizardparameters.h"

#include <QDebug>
#include <QIcon>
#include <QSharedData>

namespace Core {

class BaseFileWizardParametersPrivate : public QSharedData
{
public:
    explicit BaseFileWizardParametersPrivate(IWizard::WizardKind k)
        : kind(k)
    {
    }

    IWizard::WizardKind kind;
    QIcon icon;
    QString description;
    QString displayName;
    QString id;
    QString category;
    QString displayCategory;
    FeatureSet requiredFeatures;
    IWizard::WizardFlags flags;
    QString descriptionImage;
};

BaseFileWizardParameters::BaseFileWizardParameters(IWizard::WizardKind kind)
    : d(new BaseFileWizardParametersPrivate(kind))
{
}

BaseFileWizardParameters::BaseFileWizardParameters(const BaseFileWizardParameters &other) = default;

BaseFileWizardParameters &BaseFileWizardParameters::operator=(const BaseFileWizardParameters &other)
    = default;

BaseFileWizardParameters::~BaseFileWizardParameters() = default;

void BaseFileWizardParameters::clear()
{
    d->kind = IWizard::FileWizard;
    d->icon = QIcon();
    d->description.clear();
    d->displayName.clear();
    d->id.clear();
    d->category.clear();
    d->displayCategory.clear();
}

IWizard::WizardKind BaseFileWizardParameters::kind() const
{
    return d->kind;
}

void BaseFileWizardParameters::setKind(IWizard::WizardKind kind)
{
    d->kind = kind;
}

QIcon BaseFileWizardParameters::icon() const
{
    return d->icon;
}

void BaseFileWizardParameters::setIcon(const QIcon &icon)
{
    d->icon = icon;
}

QString BaseFileWizardParameters::description() const
{
    return d->description;
}

void BaseFileWizardParameters::setDescription(const QString &description)
{
    d->description = description;
}

QString BaseFileWizardParameters::displayName() const
{
    return d->displayName;
}

void BaseFileWizardParameters::setDisplayName(const QString &name)
{
    d->displayName = name;
}

QString BaseFileWizardParameters::id() const
{
    return d->id;
}

void BaseFileWizardParameters::setId(const QString &id)
{
    d->id = id;
}

QString BaseFileWizardParameters::category() const
{
    return d->category;
}

void BaseFileWizardParameters::setCategory(const QString &category)
{
    d->category = category;
}

QString BaseFileWizardParameters::displayCategory() const
{
    return d->displayCategory;
}

void BaseFileWizardParameters::setDisplayCategory(const QString &displayCategory)
{
    d->displayCategory = displayCategory;
}

FeatureSet BaseFileWizardParameters::requiredFeatures() const
{
    return d->requiredFeatures;
}

void BaseFileWizardParameters::setRequiredFeatures(FeatureSet features)
{
    d->requiredFeatures = features;
}

IWizard::WizardFlags BaseFileWizardParameters::flags() const
{
    return d->flags;
}

void BaseFileWizardParameters::setFlags(IWizard::WizardFlags flags)
{
    d->flags = flags;
}

QString BaseFileWizardParameters::descriptionImage() const
{
    return d->descriptionImage;
}

void BaseFileWizardParameters::setDescriptionImage(const QString &path)
{
    d->descriptionImage = path;
}

QDebug operator<<(QDebug debug, const BaseFileWizardParameters &parameters)
{
    debug.nospace() << "Kind: " << int(parameters.kind()) << " Id: " << parameters.id()
                    << " Category: " << parameters.category()
                    << " DisplayName: " << parameters.displayName()
                    << " Description: " << parameters.description()
                    << " DisplayCategory: " << parameters.displayCategory()
                    << " Required Features: " << parameters.requiredFeatures().toStringList();
    return debug.space();
}

} // namespace Core
