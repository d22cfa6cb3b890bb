#pragma once

#include "../core_global.h"

#include <QObject>

namespace Core {

// Shows the progress of background tasks; tasks are handed in as futures.
class CORE_EXPORT ProgressManager : public QObject
{
    Q_OBJECT

public:
    static ProgressManager *instance();

public slots:
    virtual void cancelTasks(const QString &type) = 0;

protected:
    ProgressManager();
    ~ProgressManager() override;
};

} // namespace Core
