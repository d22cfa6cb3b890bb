#pragma once

#include "dialogs/ioptionspage.h"

#include <QPointer>

namespace Core {
namespace Internal {

namespace Ui {
class GeneralSettings;
}

// The "General" page of the Environment category: the interface colour, the language used at
// the next start, what happens to editors whose files change outside the program, and
// auto-saving.
class GeneralSettings : public IOptionsPage
{
    Q_OBJECT

public:
    GeneralSettings();
    ~GeneralSettings() override;

    bool matches(const QString &searchKeyWord) const override;
    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

private slots:
    void resetInterfaceColor();
    void resetLanguage();
    // The terminal and file browser rows are hidden on this platform; these stay unconnected.
    void showHelpForFileBrowser();
    void resetFileBrowser();
    void resetTerminal();

private:
    void populateLanguageBox();
    QString storedLanguage() const;
    void storeLanguage(const QString &locale);

    Ui::GeneralSettings *m_page = nullptr;
    QString m_searchKeywords;
    QPointer<QWidget> m_widget;
};

} // namespace Internal
} // namespace Core
