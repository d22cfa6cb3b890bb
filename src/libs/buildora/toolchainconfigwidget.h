#pragma once

#include "buildora_global.h"

#include <QWidget>

namespace Buildora {

class ToolChain;

// Shows, and may edit, the settings of one tool chain.
class BUILDORA_EXPORT ToolChainConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ToolChainConfigWidget(ToolChain *toolChain);

    ToolChain *toolChain() const { return m_toolChain; }

    virtual void apply() = 0;
    virtual void discard() = 0;
    // Whether there are edits not applied yet.
    virtual bool isDirty() const = 0;
    // Disables every editor below this widget (auto-detected tool chains are not edited).
    virtual void makeReadOnly();

private:
    ToolChain *m_toolChain;
};

} // namespace Buildora
