#pragma once

#include "core_global.h"
#include "imode.h"

namespace Core {

// The mode in which design editors of other plugins show their widgets. It joins the mode
// selector only when some plugin asked for it before all plugins were initialised.
class CORE_EXPORT DesignMode : public IMode
{
    Q_OBJECT

public:
    DesignMode();
    ~DesignMode() override;

    static DesignMode *instance();

    void setDesignModeIsRequired();
    bool designModeIsRequired() const;

private:
    bool m_isRequired = false;
};

} // namespace Core
