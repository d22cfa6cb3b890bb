#include "iwizard.h"

#include "icore.h"

#include <modulix/pluginmanager.h>

namespace Core {

QList<IWizard *> IWizard::allWizards()
{
    ICore::emitNewItemsDialogRequested();
    return Modulix::PluginManager::getObjects<IWizard>();
}

} // namespace Core
