/*
 * MAKORA_EXPORT exports symbols while MAKORA_LIBRARY is defined and imports them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MAKORA_LIBRARY)
#  define MAKORA_EXPORT Q_DECL_EXPORT
#else
#  define MAKORA_EXPORT Q_DECL_IMPORT
#endif
