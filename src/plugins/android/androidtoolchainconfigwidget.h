#pragma once

#include <buildora/toolchainconfigwidget.h>

namespace Android {
namespace Internal {

class AndroidToolChain;

// Shows the NDK the Android tool chains come from; nothing to edit.
class AndroidToolChainConfigWidget : public Buildora::ToolChainConfigWidget
{
    Q_OBJECT

public:
    explicit AndroidToolChainConfigWidget(AndroidToolChain *toolChain);

    void apply() override { }
    void discard() override { }
    bool isDirty() const override { return false; }
};

} // namespace Internal
} // namespace Android
