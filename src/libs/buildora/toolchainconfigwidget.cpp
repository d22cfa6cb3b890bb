#include "toolchainconfigwidget.h"

namespace Buildora {

ToolChainConfigWidget::ToolChainConfigWidget(ToolChain *toolChain)
    : m_toolChain(toolChain)
{
}

void ToolChainConfigWidget::makeReadOnly()
{
    for (QWidget *child : findChildren<QWidget *>())
        child->setEnabled(false);
}

} // namespace Buildora
