#pragma once

#include "dialogs/ioptionspage.h"

#include <QPointer>

namespace Core {
namespace Internal {

// The "MIME Types" options page.
class MimeTypeSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit MimeTypeSettings(QObject *parent = nullptr);
    ~MimeTypeSettings() override;

    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace Internal
} // namespace Core
