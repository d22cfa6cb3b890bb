#pragma once

#include "../iexternaleditor.h"

namespace Core {
namespace Internal {

// Opens a file with the desktop's default application.
class SystemEditor : public IExternalEditor
{
    Q_OBJECT

public:
    explicit SystemEditor(QObject *parent = nullptr);
    ~SystemEditor() override;

    QStringList mimeTypes() const override;
    Id id() const override;
    QString displayName() const override;
    bool launchEditor(const QString &fileName, QString *errorMessage) override;
};

} // namespace Internal
} // namespace Core
