#include "generalsettings.h"

#include "coreconstants.h"
#include "editormanager/editormanager.h"
#include "icore.h"
#include "ui_generalsettings.h"

#include <utils/qtcassert.h>
#include <utils/stylehelper.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>

namespace Core {
namespace Internal {

static const char overrideLanguageKey[] = "General/OverrideLanguage";

GeneralSettings::GeneralSettings()
{
    setId(QLatin1String("A.General"));
    setDisplayName(tr("General"));
    setCategory(QLatin1String(Constants::SETTINGS_CATEGORY_CORE));
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

GeneralSettings::~GeneralSettings()
{
    delete m_page;
}

bool GeneralSettings::matches(const QString &searchKeyWord) const
{
    return m_searchKeywords.contains(searchKeyWord, Qt::CaseInsensitive);
}

QWidget *GeneralSettings::createPage(QWidget *parent)
{
    // A second page without finish() in between must not leak the first form.
    delete m_page;
    m_page = new Ui::GeneralSettings;
    m_widget = new QWidget(parent);
    m_page->setupUi(m_widget);

    populateLanguageBox();
    m_page->colorButton->setColor(Utils::StyleHelper::requestedBaseColor());
    if (EditorManager *em = EditorManager::instance()) {
        m_page->reloadBehavior->setCurrentIndex(int(em->reloadSetting()));
        m_page->autoSaveCheckBox->setChecked(em->autoSaveEnabled());
        m_page->autoSaveInterval->setValue(em->autoSaveInterval());
    }

    // Where the desktop chooses the terminal and the file browser there is nothing to edit.
    m_page->terminalLabel->hide();
    m_page->terminalEdit->hide();
    m_page->resetTerminalButton->hide();
    m_page->externalFileBrowserLabel->hide();
    m_page->externalFileBrowserEdit->hide();
    m_page->resetFileBrowserButton->hide();
    m_page->helpExternalFileBrowserButton->hide();

    connect(m_page->resetButton, &QAbstractButton::clicked, this,
        &GeneralSettings::resetInterfaceColor);

    if (m_searchKeywords.isEmpty()) {
        // The hidden terminal row stays searchable, so the page is found by what it used to offer.
        const QStringList texts = { m_page->interfaceBox->title(), m_page->colorLabel->text(),
            m_page->languageLabel->text(), m_page->systemBox->title(),
            m_page->terminalLabel->text(), m_page->modifiedLabel->text() };
        m_searchKeywords = texts.join(QLatin1Char(' '));
        m_searchKeywords.remove(QLatin1Char('&'));
    }
    return m_widget;
}

void GeneralSettings::apply()
{
    if (!m_page)
        return;
    storeLanguage(m_page->languageBox->itemData(m_page->languageBox->currentIndex()).toString());
    Utils::StyleHelper::setBaseColor(m_page->colorButton->color());

    EditorManager *em = EditorManager::instance();
    QTC_ASSERT(em, return );
    em->setReloadSetting(IDocument::ReloadSetting(m_page->reloadBehavior->currentIndex()));
    em->setAutoSaveEnabled(m_page->autoSaveCheckBox->isChecked());
    em->setAutoSaveInterval(m_page->autoSaveInterval->value());
}

void GeneralSettings::finish()
{
    delete m_page;
    m_page = nullptr;
}

void GeneralSettings::resetInterfaceColor()
{
    if (m_page)
        m_page->colorButton->setColor(QColor(0x666666));
}

void GeneralSettings::resetLanguage()
{
    if (m_page)
        m_page->languageBox->setCurrentIndex(0);
}

void GeneralSettings::showHelpForFileBrowser() { }

void GeneralSettings::resetFileBrowser() { }

void GeneralSettings::resetTerminal() { }

static QString qtTranslationsPath()
{
    static const QString path = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    return path;
}

void GeneralSettings::populateLanguageBox()
{
    const QString currentLocale = storedLanguage();

    m_page->languageBox->addItem(tr("<System Language>"), QString());
    // English is built in and needs no translation file.
    m_page->languageBox->addItem(QLatin1String("English"), QLatin1String("C"));
    if (currentLocale == QLatin1String("C"))
        m_page->languageBox->setCurrentIndex(m_page->languageBox->count() - 1);

    const QString translationsPath = ICore::resourcePath() + QLatin1String("/translations");
    const QStringList languageFiles
        = QDir(translationsPath, QLatin1String("veltranix*.qm")).entryList();

    for (const QString &languageFile : languageFiles) {
        const int start = languageFile.indexOf(QLatin1Char('_'));
        const int end = languageFile.lastIndexOf(QLatin1Char('.'));
        const QString locale = languageFile.mid(start + 1, end - start - 1);
        // Offer a language only when Qt's own texts (dialog buttons and the like) follow it.
        const QString qtTrFile = QLatin1String("qt_") + locale + QLatin1String(".qm");
        if (!QFileInfo::exists(qtTranslationsPath() + QLatin1Char('/') + qtTrFile)
            && !QFileInfo::exists(translationsPath + QLatin1Char('/') + qtTrFile)) {
            continue;
        }
        const QString languageName = QLocale::languageToString(QLocale(locale).language());
        m_page->languageBox->addItem(languageName, locale);
        if (locale == currentLocale)
            m_page->languageBox->setCurrentIndex(m_page->languageBox->count() - 1);
    }
}

QString GeneralSettings::storedLanguage() const
{
    QSettings *settings = ICore::settings();
    QTC_ASSERT(settings, return QString());
    return settings->value(QLatin1String(overrideLanguageKey), QString()).toString();
}

void GeneralSettings::storeLanguage(const QString &locale)
{
    QSettings *settings = ICore::settings();
    QTC_ASSERT(settings, return );
    if (storedLanguage() != locale) {
        QMessageBox::information(ICore::mainWindow(), tr("Restart required"),
            tr("The language change will take effect after a restart "
               "of Veltranix."));
    }
    if (locale.isEmpty())
        settings->remove(QLatin1String(overrideLanguageKey));
    else
        settings->setValue(QLatin1String(overrideLanguageKey), locale);
}

} // namespace Internal
} // namespace Core
