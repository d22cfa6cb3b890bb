#pragma once

#include <QtCore/qglobal.h>

#if defined(DEBUGGER_LIBRARY)
#  define DEBUGGER_EXPORT Q_DECL_EXPORT
#else
#  define DEBUGGER_EXPORT Q_DECL_IMPORT
#endif
