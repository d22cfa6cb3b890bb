#pragma once

#include "core_global.h"

#include <QObject>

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
    virtual QString displayName() const = 0;
    virtual bool startEditor(const QString &fileName, QString *errorMessage) = 0;
};

} // namespace Core
