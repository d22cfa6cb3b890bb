#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

// A pooled version control system; the version control manager dispatches to it.
class CORE_EXPORT IVersionControl : public QObject
{
    Q_OBJECT

public:
    explicit IVersionControl(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IVersionControl() override = default;

    virtual QString displayName() const = 0;
    virtual bool managesDirectory(const QString &filename, QString *topLevel = nullptr) const = 0;

signals:
    void repositoryChanged(const QString &repository);
    void filesChanged(const QStringList &files);
};

} // namespace Core
