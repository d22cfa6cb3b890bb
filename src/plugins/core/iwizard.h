#pragma once

#include "core_global.h"
#include "featureset.h"

#include <QIcon>
#include <QObject>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// A pooled wizard that the "New" dialog offers. The object pool is the registry: every static
// operation scans it anew.
class CORE_EXPORT IWizard : public QObject
{
    Q_OBJECT

public:
    enum WizardKind {
        NewFileKind = 1,
        NewClassKind = 2,
        NewProjectKind = 4,
        // The names the main window and older plugins use.
        FileWizard = NewFileKind,
        ClassWizard = NewClassKind,
        ProjectWizard = NewProjectKind
    };
    enum WizardFlag { PlatformIndependent = 1, UppercaseFirstLetter = 2 };
    Q_DECLARE_FLAGS(WizardFlags, WizardFlag)

    explicit IWizard(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IWizard() override = default;

    virtual WizardKind kind() const = 0;
    virtual QIcon icon() const = 0;
    virtual QString description() const = 0;
    virtual QString displayName() const = 0;
    virtual QString id() const = 0;
    virtual QString category() const = 0;
    virtual QString displayCategory() const = 0;
    virtual QString descriptionImage() const = 0;
    virtual FeatureSet requiredFeatures() const = 0;
    virtual WizardFlags flags() const = 0;
    virtual void runWizard(const QString &path, QWidget *parent, const QString &platform,
        const QVariantMap &extraValues)
        = 0;

    // Whether the platform offers every feature this wizard requires.
    bool isAvailable(const QString &platform) const;
    // The platforms of allAvailablePlatforms() on which this wizard is available.
    QStringList supportedPlatforms() const;

    // Announces the collection (so plugins may add wizards late), then takes every pooled wizard.
    static QList<IWizard *> allWizards();
    static QList<IWizard *> wizardsOfKind(WizardKind kind);
    // Every feature provider's platforms in pool order, duplicates kept.
    static QStringList allAvailablePlatforms();
    // The first non-empty name a feature provider gives; null when none does.
    static QString displayNameForPlatform(const QString &platform);
};

} // namespace Core

Q_DECLARE_OPERATORS_FOR_FLAGS(Core::IWizard::WizardFlags)
