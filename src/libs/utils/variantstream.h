#pragma once

#include "utils_global.h"

QT_BEGIN_NAMESPACE
class QDataStream;
class QVariant;
QT_END_NAMESPACE

namespace Utils {

// Reads one variant as QDataStream's own operator does, for data from outside (a settings file
// that was edited or cut short). Qt's readers trust the counts they find: a list or a polygon
// that claims a billion entries makes them reserve the room before they read a single entry,
// and some of them then write through the null pointer they got. So the value is walked first:
// every count it claims must fit in the bytes that are left, nesting is limited, and only the
// types the settings store (QtCore's values and containers, colours and key sequences) are
// accepted. Anything else is a read failure like any other: the stream's status turns
// ReadCorruptData, the value is invalid and false is returned.
UTILS_EXPORT bool readVariant(QDataStream &stream, QVariant *value);

} // namespace Utils
