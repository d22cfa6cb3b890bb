/*
 * Defines the provider interface's destructor out of line; it has nothing to release.
 */
#include "ifeatureprovider.h"

namespace Core {

IFeatureProvider::~IFeatureProvider() = default;

} // namespace Core
