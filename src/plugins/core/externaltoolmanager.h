#pragma once

#include "core_global.h"

#include <QObject>

namespace Core {

// Keeps the external tools and their menu.
class CORE_EXPORT ExternalToolManager : public QObject
{
    Q_OBJECT

public:
    explicit ExternalToolManager(QObject *parent = nullptr);
    ~ExternalToolManager() override;

    static ExternalToolManager *instance();

signals:
    void replaceSelectionRequested(const QString &text);
};

} // namespace Core
