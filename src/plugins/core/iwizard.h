#pragma once

#include "core_global.h"

#include <QObject>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// A pooled wizard that the "New" dialog offers.
class CORE_EXPORT IWizard : public QObject
{
    Q_OBJECT

public:
    enum WizardKind { FileWizard = 1, ClassWizard = 2, ProjectWizard = 4 };

    IWizard() = default;
    ~IWizard() override = default;

    virtual WizardKind kind() const = 0;
    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual void runWizard(const QString &path, QWidget *parent, const QString &platform,
        const QVariantMap &extraValues)
        = 0;

    // Announces the collection (so plugins may add wizards late), then takes every pooled wizard.
    static QList<IWizard *> allWizards();
};

} // namespace Core
