/*
 * Supplies the out-of-line part of the mode base class, where changing the enabled state notifies
 * listeners.
 */
#include "imode.h"

namespace Core {

IMode::IMode(QObject *parent)
    : IContext(parent)
{
}

IMode::~IMode() = default;

void IMode::setEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    // Stored before the signal, so a slot that asks isEnabled() sees the new value.
    m_isEnabled = enabled;
    emit enabledStateChanged(m_isEnabled);
}

} // namespace Core
