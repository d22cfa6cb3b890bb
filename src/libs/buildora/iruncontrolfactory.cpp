/*
 * Supplies the constructor and destructor behind the run control factory interface.
 */
#include "iruncontrolfactory.h"

namespace Buildora {

IRunControlFactory::IRunControlFactory(QObject *parent)
    : QObject(parent)
{
}

IRunControlFactory::~IRunControlFactory() = default;

} // namespace Buildora
