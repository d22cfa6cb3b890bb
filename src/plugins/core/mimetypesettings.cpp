#include "mimetypesettings.h"

#include "coreconstants.h"

#include <QCoreApplication>
#include <QWidget>

namespace Core {
namespace Internal {

MimeTypeSettings::MimeTypeSettings(QObject *parent)
    : IOptionsPage(parent)
{
    setId(QLatin1String(Constants::SETTINGS_ID_MIMETYPES));
    setDisplayName(tr("MIME Types"));
    setCategory(QLatin1String(Constants::SETTINGS_CATEGORY_CORE));
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
}

MimeTypeSettings::~MimeTypeSettings() = default;

QWidget *MimeTypeSettings::createPage(QWidget *parent)
{
    m_widget = new QWidget(parent);
    return m_widget;
}

void MimeTypeSettings::apply() { }

void MimeTypeSettings::finish() { }

} // namespace Internal
} // namespace Core
