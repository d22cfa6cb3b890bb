#include "qtcassert.h"

#include <QByteArray>
#include <QDebug>

namespace Utils {

void writeAssertLocation(const char *msg)
{
    qWarning("%s", msg);
}

void writeAssertLocation(const char *condition, const char *file, int line)
{
    const QByteArray text = QByteArray("\"") + condition + "\" in file " + file + ", line "
        + QByteArray::number(line);
    writeAssertLocation(text.constData());
}

} // namespace Utils
