#include "toolsettings.h"

#include "coreconstants.h"

#include <QCoreApplication>
#include <QWidget>

namespace Core {
namespace Internal {

ToolSettings::ToolSettings(QObject *parent)
    : IOptionsPage(parent)
{
    setId(QLatin1String(Constants::SETTINGS_ID_TOOLS));
    setDisplayName(tr("External Tools"));
    setCategory(QLatin1String(Constants::SETTINGS_CATEGORY_CORE));
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
}

ToolSettings::~ToolSettings() = default;

QWidget *ToolSettings::createPage(QWidget *parent)
{
    m_widget = new QWidget(parent);
    return m_widget;
}

void ToolSettings::apply() { }

void ToolSettings::finish() { }

} // namespace Internal
} // namespace Core
