#pragma once

#include "dialogs/ioptionspage.h"

#include <QPointer>

namespace Core {
namespace Internal {

// The "External Tools" options page.
class ToolSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit ToolSettings(QObject *parent = nullptr);
    ~ToolSettings() override;

    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace Internal
} // namespace Core
