/*
 * Connects the options dialog to the Android settings widget: createPage() builds the widget and
 * keeps its texts as search words, matches() looks in them, and apply() passes the request on to
 * the latest widget.
 */
#include "androidsettingspage.h"

#include "androidsettingswidget.h"

#include <QCoreApplication>

namespace Android {
namespace Internal {

AndroidSettingsPage::AndroidSettingsPage(QObject *parent)
    : Core::IOptionsPage(parent)
{
    setId(QLatin1String("ZZ.Android Configurations"));
    setDisplayName(tr("Android Configurations"));
    setCategory(QLatin1String("X.Android"));
    setDisplayCategory(QCoreApplication::translate("Android", "Android"));
    setCategoryIcon(QLatin1String(":/android/images/QtAndroid.png"));
}

bool AndroidSettingsPage::matches(const QString &searchKeyWord) const
{
    return m_keywords.contains(searchKeyWord, Qt::CaseInsensitive);
}

QWidget *AndroidSettingsPage::createPage(QWidget *parent)
{
    m_widget = new AndroidSettingsWidget(parent);
    if (m_keywords.isEmpty())
        m_keywords = m_widget->searchKeywords();
    return m_widget;
}

void AndroidSettingsPage::apply()
{
    // The pointer is null before the first createPage() and after the widget has been deleted.
    if (m_widget)
        m_widget->saveSettings(false);
}

void AndroidSettingsPage::finish() { }

} // namespace Internal
} // namespace Android
