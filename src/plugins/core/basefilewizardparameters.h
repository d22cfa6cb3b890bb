#pragma once

#include "core_global.h"
#include "featureset.h"
#include "iwizard.h"

#include <QSharedDataPointer>

QT_BEGIN_NAMESPACE
class QDebug;
class QIcon;
class QString;
QT_END_NAMESPACE

namespace Core {

class BaseFileWizardParametersPrivate;

// The description of one file wizard: what the "New" dialog shows of it and how it behaves.
// Implicitly shared.
class CORE_EXPORT BaseFileWizardParameters
{
public:
    explicit BaseFileWizardParameters(IWizard::WizardKind kind = IWizard::FileWizard);
    BaseFileWizardParameters(const BaseFileWizardParameters &other);
    BaseFileWizardParameters &operator=(const BaseFileWizardParameters &other);
    ~BaseFileWizardParameters();

    // Resets the kind to a file wizard and the icon and texts to empty; the required features,
    // flags and description image stay.
    void clear();

    IWizard::WizardKind kind() const;
    void setKind(IWizard::WizardKind kind);

    QIcon icon() const;
    void setIcon(const QIcon &icon);

    QString description() const;
    void setDescription(const QString &description);

    QString displayName() const;
    void setDisplayName(const QString &name);

    QString id() const;
    void setId(const QString &id);

    QString category() const;
    void setCategory(const QString &category);

    QString displayCategory() const;
    void setDisplayCategory(const QString &displayCategory);

    FeatureSet requiredFeatures() const;
    void setRequiredFeatures(FeatureSet features);

    IWizard::WizardFlags flags() const;
    void setFlags(IWizard::WizardFlags flags);

    QString descriptionImage() const;
    void setDescriptionImage(const QString &path);

private:
    QSharedDataPointer<BaseFileWizardParametersPrivate> d;
};

CORE_EXPORT QDebug operator<<(QDebug debug, const BaseFileWizardParameters &parameters);

} // namespace Core
