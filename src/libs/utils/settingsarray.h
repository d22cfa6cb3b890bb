#pragma once

#include "utils_global.h"

#include <QList>

QT_BEGIN_NAMESPACE
class QSettings;
class QString;
QT_END_NAMESPACE

namespace Utils {

// The indexes (from 0, in order) of the entries of the settings array that are really there,
// in the settings' current group. The array's size entry is only a number in a file: a loop up
// to it runs for minutes on a damaged one, while this one runs over the entries (groups "1" to
// size) that the file holds. Read them between beginReadArray() and endArray().
UTILS_EXPORT QList<int> presentArrayIndexes(QSettings *settings, const QString &array);

} // namespace Utils
