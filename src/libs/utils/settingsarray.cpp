#include "settingsarray.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace Utils {

QList<int> presentArrayIndexes(QSettings *settings, const QString &array)
{
    QList<int> indexes;
    if (!settings)
        return indexes;
    settings->beginGroup(array);
    const QStringList groups = settings->childGroups();
    settings->endGroup();
    const int size = settings->beginReadArray(array);
    settings->endArray();
    for (const QString &group : groups) {
        bool ok = false;
        const int number = group.toInt(&ok);
        if (ok && number >= 1 && number <= size)
            indexes.append(number - 1);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

} // namespace Utils
