#include "heuristictextmagicmatcher.h"

#include <QByteArray>

namespace Core {
namespace Internal {

bool HeuristicTextMagicMatcher::matches(const QByteArray &data) const
{
    return looksLikeText(data);
}

bool HeuristicTextMagicMatcher::looksLikeText(const QByteArray &data)
{
    const uchar *p = reinterpret_cast<const uchar *>(data.constData());
    const uchar *end = p + data.size();
    for (const uchar *c = p; c < end; ++c) {
        if (*c >= 9)
            continue;
        if (*c != 0)
            return false;
        return data.size() >= 2
               && ((p[0] == 0xfe && p[1] == 0xff) || (p[0] == 0xff && p[1] == 0xfe));
    }
    return true;
}

} // namespace Internal
} // namespace Core
