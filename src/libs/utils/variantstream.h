#pragma once

#include "utils_global.h"

QT_BEGIN_NAMESPACE
class QDataStream;
class QVariant;
QT_END_NAMESPACE

namespace Utils {

// Reads one variant as QDataStream's own operator does, for data from outside (a settings file
// that was edited or cut short). A list in it may claim more entries than memory can hold; Qt's
// reader reserves the room before it reads a single entry and reports the failure by throwing.
// Here that is a read failure like any other: the stream's status turns ReadCorruptData, the
// value is invalid and false is returned.
UTILS_EXPORT bool readVariant(QDataStream &stream, QVariant *value);

} // namespace Utils
