#pragma once

#include "dialogs/ioptionspage.h"

namespace Core {
namespace Internal {

class MimeTypeSettingsPrivate;

// The "MIME Types" options page: the glob patterns and magic headers of every registered type,
// and the reset of the user's earlier changes.
class MimeTypeSettings : public IOptionsPage
{
    Q_OBJECT

public:
    explicit MimeTypeSettings(QObject *parent = nullptr);
    ~MimeTypeSettings() override;

    bool matches(const QString &text) const override;
    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

private:
    MimeTypeSettingsPrivate *d;
};

} // namespace Internal
} // namespace Core
