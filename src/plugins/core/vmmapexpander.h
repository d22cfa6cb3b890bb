#pragma once

#include <utils/abstractmacroexpander.h>

namespace Core {

// Resolves macro names through the variable manager, so that every expansion asks the
// variables' providers for a fresh value.
class VMMapExpander : public Utils::AbstractZelMacroExpander
{
public:
    bool lookupMacroValue(const QString &name, QString *ret) override;
};

} // namespace Core
