/*
 * Supplies the defaults of options pages and page providers: a page matches no search text unless
 * a subclass overrides matches(), and an icon is built from the stored name on each call, null if
 * that is empty.
 */
#include "ioptionspage.h"

namespace Core {

IOptionsPage::IOptionsPage(QObject *parent)
    : QObject(parent)
{
}

IOptionsPage::~IOptionsPage() = default;

QIcon IOptionsPage::categoryIcon() const
{
    return m_categoryIcon.isEmpty() ? QIcon() : QIcon(m_categoryIcon);
}

bool IOptionsPage::matches(const QString &searchKeyWord) const
{
    Q_UNUSED(searchKeyWord)
    return false;
}

IOptionsPageProvider::IOptionsPageProvider(QObject *parent)
    : QObject(parent)
{
}

IOptionsPageProvider::~IOptionsPageProvider() = default;

QIcon IOptionsPageProvider::categoryIcon() const
{
    return m_categoryIcon.isEmpty() ? QIcon() : QIcon(m_categoryIcon);
}

} // namespace Core
