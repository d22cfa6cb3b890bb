#pragma once

#include <QtCore/qglobal.h>

#if defined(ZELSSH_LIBRARY)
#  define ZELSSH_EXPORT Q_DECL_EXPORT
#else
#  define ZELSSH_EXPORT Q_DECL_IMPORT
#endif
