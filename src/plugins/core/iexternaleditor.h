#pragma once

#include "core_global.h"
#include "id.h"

#include <QObject>
#include <QStringList>

namespace Core {

// A pooled editor outside the IDE, started on a file.
class CORE_EXPORT IExternalEditor : public QObject
{
    Q_OBJECT

public:
    explicit IExternalEditor(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IExternalEditor() override = default;

    virtual QStringList mimeTypes() const = 0;
    virtual Id id() const = 0;
    virtual QString displayName() const = 0;
    // On failure errorMessage, when given, says why.
    virtual bool launchEditor(const QString &fileName, QString *errorMessage) = 0;
};

} // namespace Core
