#pragma once

#include <QtCore/qglobal.h>

#if defined(VERSIONA_LIBRARY)
#  define VERSIONA_EXPORT Q_DECL_EXPORT
#else
#  define VERSIONA_EXPORT Q_DECL_IMPORT
#endif
