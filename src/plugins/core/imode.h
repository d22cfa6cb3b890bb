#pragma once

#include "core_global.h"
#include "icontext.h"
#include "id.h"

#include <QIcon>

namespace Core {

// A full-size workspace of the main window. Plugins put modes into the object pool; the mode
// manager reads display name, icon, priority, id and widget once, when the mode arrives, so
// later changes of these do not reach the mode selector. Only the enabled state is followed.
class CORE_EXPORT IMode : public IContext
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledStateChanged)

public:
    explicit IMode(QObject *parent = nullptr);
    ~IMode() override;

    QString displayName() const { return m_displayName; }
    QIcon icon() const { return m_icon; }
    int priority() const { return m_priority; }
    Id id() const { return m_id; }
    Id type() const { return m_type; }
    bool isEnabled() const { return m_isEnabled; }

    void setEnabled(bool enabled);
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    void setPriority(int priority) { m_priority = priority; }
    void setId(Id id) { m_id = id; }
    void setType(Id type) { m_type = type; }

signals:
    void enabledStateChanged(bool enabled);

private:
    QString m_displayName;
    QIcon m_icon;
    int m_priority = 0;
    Id m_id;
    Id m_type;
    bool m_isEnabled = true;
};

} // namespace Core
