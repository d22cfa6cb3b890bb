#include "designmode.h"

#include "coreconstants.h"

#include <QIcon>
#include <QStackedWidget>

namespace Core {

static DesignMode *m_instance = nullptr;

DesignMode::DesignMode()
{
    m_instance = this;
    setObjectName(QLatin1String("DesignMode"));
    setEnabled(false);
    setContext(Context(Constants::C_DESIGN_MODE));
    // The mode stack adopts the widget once the mode is pooled; until then it is ours.
    setWidget(new QStackedWidget);
    setDisplayName(tr("Design"));
    setIcon(QIcon(QLatin1String(":/fancyactionbar/images/mode_Design.png")));
    setPriority(Constants::P_MODE_DESIGN);
    setId(Id(Constants::MODE_DESIGN));
    setType(Id(Constants::MODE_DESIGN_TYPE));
}

DesignMode::~DesignMode()
{
    QWidget *stack = widget();
    if (stack && !stack->parent())
        delete stack;
    m_instance = nullptr;
}

DesignMode *DesignMode::instance()
{
    return m_instance;
}

void DesignMode::setDesignModeIsRequired()
{
    m_isRequired = true;
}

bool DesignMode::designModeIsRequired() const
{
    return m_isRequired;
}

} // namespace Core
