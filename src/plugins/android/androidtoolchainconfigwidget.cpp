/*
 * Builds a one-line label with the configured NDK root; the path is read once, at construction, so
 * an existing widget does not follow later settings changes.
 */
#include "androidtoolchainconfigwidget.h"

#include "androidconfigurations.h"
#include "androidtoolchain.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Android {
namespace Internal {

AndroidToolChainConfigWidget::AndroidToolChainConfigWidget(AndroidToolChain *toolChain)
    : ToolChainConfigWidget(toolChain)
{
    auto layout = new QVBoxLayout(this);
    auto label = new QLabel(tr("NDK Root: %1")
            .arg(AndroidConfigurations::instance().settings().ndkLocation.toUserOutput()));
    layout->addWidget(label);
}

} // namespace Internal
} // namespace Android
