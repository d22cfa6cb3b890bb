#include "abstractmacroexpander.h"

#include "qtcassert.h"

namespace Utils {

AbstractMacroExpander::~AbstractMacroExpander() = default;

int AbstractZelMacroExpander::findMacro(const QString &str, int *pos, QString *ret)
{
    const QLatin1String open("%{");
    int start = *pos;
    while ((start = str.indexOf(open, start)) >= 0) {
        const int nameStart = start + open.size();
        const int close = str.indexOf(QLatin1Char('}'), nameStart);
        if (close < 0)
            return 0; // no reference can be complete from here on
        const QString name = str.mid(nameStart, close - nameStart);
        QString value;
        if (!name.isEmpty() && lookupMacroValue(name, &value)) {
            *pos = start;
            *ret = value;
            return close + 1 - start;
        }
        // Skip just the "%" so that "%{%{Known}" still finds the inner reference.
        ++start;
    }
    return 0;
}

void expandMacros(QString *str, AbstractMacroExpander *mx)
{
    QTC_ASSERT(str && mx, return );
    QString value;
    int pos = 0;
    while (const int length = mx->findMacro(*str, &pos, &value)) {
        str->replace(pos, length, value);
        pos += value.length();
    }
}

QString expandMacros(const QString &str, AbstractMacroExpander *mx)
{
    QString result = str;
    expandMacros(&result, mx);
    return result;
}

} // namespace Utils
