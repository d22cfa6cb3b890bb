#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

// Finds macro references in a text; expandMacros() replaces each one it finds by its value.
class UTILS_EXPORT AbstractMacroExpander
{
public:
    virtual ~AbstractMacroExpander();

    // Looks for the first macro reference in str at or after *pos. When one is found whose value
    // is known, sets *pos to its start and *ret to its value and returns the reference's length;
    // otherwise returns 0. References without a known value are skipped and stay in the text.
    virtual int findMacro(const QString &str, int *pos, QString *ret) = 0;
};

// Expands references written "%{Name}". The name is everything between "%{" and the next "}";
// it is handed to lookupMacroValue() as it is. An empty name, an unknown name or a "%{" without
// a closing "}" stays in the text unchanged.
class UTILS_EXPORT AbstractZelMacroExpander : public AbstractMacroExpander
{
public:
    int findMacro(const QString &str, int *pos, QString *ret) override;

    // Stores the value of name into *ret and returns whether name is known.
    virtual bool lookupMacroValue(const QString &name, QString *ret) = 0;
};

// Replaces every macro reference that mx finds in *str by its value. Values are not expanded
// again, so a value that itself holds "%{...}" is inserted literally.
UTILS_EXPORT void expandMacros(QString *str, AbstractMacroExpander *mx);
UTILS_EXPORT QString expandMacros(const QString &str, AbstractMacroExpander *mx);

} // namespace Utils
