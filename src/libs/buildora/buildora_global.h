#pragma once

#include <QtCore/qglobal.h>

#if defined(BUILDORA_LIBRARY)
#  define BUILDORA_EXPORT Q_DECL_EXPORT
#else
#  define BUILDORA_EXPORT Q_DECL_IMPORT
#endif
