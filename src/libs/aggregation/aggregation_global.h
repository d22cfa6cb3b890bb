#pragma once

#include <QtCore/qglobal.h>

#if defined(AGGREGATION_LIBRARY)
#define AGGREGATION_EXPORT Q_DECL_EXPORT
#else
#define AGGREGATION_EXPORT Q_DECL_IMPORT
#endif
