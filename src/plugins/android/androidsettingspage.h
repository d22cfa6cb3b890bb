#pragma once

#include <core/dialogs/ioptionspage.h>

#include <QPointer>

namespace Android {
namespace Internal {

class AndroidSettingsWidget;

// "Android Configurations" in the options dialog's "Android" category.
class AndroidSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    explicit AndroidSettingsPage(QObject *parent = nullptr);

    bool matches(const QString &searchKeyWord) const override;
    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

private:
    // Taken from the first widget and kept: the locations stored at that time are searchable.
    QString m_keywords;
    // The latest widget; the options dialog owns it.
    QPointer<AndroidSettingsWidget> m_widget;
};

} // namespace Internal
} // namespace Android
