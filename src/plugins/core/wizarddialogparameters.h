/*
 * Carries a set of values from one constructor call to the code that reads them, with no setters
 * in between. The getters return copies, so editing a returned list or map leaves the object as it
 * was. Copies of the page list still point at the same page objects.
 */
#pragma once

#include "core_global.h"
#include "featureset.h"

#include <QList>
#include <QString>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QWizardPage;
QT_END_NAMESPACE

namespace Core {

// What the file-wizard flow hands to a wizard's dialog factory. Immutable; the pages belong to
// the extensions that made them.
class CORE_EXPORT WizardDialogParameters
{
public:
    typedef QList<QWizardPage *> WizardPageList;

    // The values are bits to be combined, so a further flag needs an unused power of two, such as
    // 2.
    enum DialogParameterEnum { UppercaseFirstLetter = 1 };
    Q_DECLARE_FLAGS(DialogParameterFlags, DialogParameterEnum)

    WizardDialogParameters(const QString &defaultPath, const WizardPageList &extensionPages,
        const QString &platform, const FeatureSet &requiredFeatures, DialogParameterFlags flags,
        QVariantMap extraValues)
        : m_defaultPath(defaultPath)
        , m_extensionPages(extensionPages)
        , m_selectedPlatform(platform)
        , m_requiredFeatures(requiredFeatures)
        , m_parameterFlags(flags)
        , m_extraValues(extraValues)
    {
    }

    QString defaultPath() const { return m_defaultPath; }
    WizardPageList extensionPages() const { return m_extensionPages; }
    QString selectedPlatform() const { return m_selectedPlatform; }
    FeatureSet requiredFeatures() const { return m_requiredFeatures; }
    DialogParameterFlags flags() const { return m_parameterFlags; }
    QVariantMap extraValues() const { return m_extraValues; }

private:
    QString m_defaultPath;
    WizardPageList m_extensionPages;
    QString m_selectedPlatform;
    FeatureSet m_requiredFeatures;
    DialogParameterFlags m_parameterFlags;
    QVariantMap m_extraValues;
};

} // namespace Core

// Gives the enum values an operator| that yields the flags type. It stands outside the namespace,
// after the class that declares the type.
Q_DECLARE_OPERATORS_FOR_FLAGS(Core::WizardDialogParameters::DialogParameterFlags)
