/*
 * MODULIX_EXPORT exports symbols while MODULIX_LIBRARY is defined and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MODULIX_LIBRARY)
#define MODULIX_EXPORT Q_DECL_EXPORT
#else
#define MODULIX_EXPORT Q_DECL_IMPORT
#endif
