#pragma once

// A navigation factory whose panes are line edits and whose calls a suite can read back.
// Header-only: only the suites that link the core include it.

#include <core/inavigationwidgetfactory.h>

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

namespace TestKit {

class TestNavigationFactory : public Core::INavigationWidgetFactory
{
public:
    TestNavigationFactory(const QString &id, const QString &title, int priority,
        const QKeySequence &key = QKeySequence())
        : m_id(id)
        , m_title(title)
        , m_priority(priority)
        , m_key(key)
    {
    }

    QString navigationTitle() const override { return m_title; }
    int sortPriority() const override { return m_priority; }
    Core::Id factoryId() const override { return Core::Id(m_id); }
    QKeySequence activationSequence() const override { return m_key; }
    Core::NavigationPaneContent createPaneContent() override
    {
        Core::NavigationPaneContent content;
        auto edit = new QLineEdit;
        edit->setObjectName(m_id + QLatin1Char('.') + QString::number(++created));
        content.widget = edit;
        panes.append(edit);
        for (const QString &name : qAsConst(toolButtonNames)) {
            auto button = new QToolButton;
            button->setObjectName(name);
            content.toolButtons.append(button);
        }
        return content;
    }
    void saveSettings(int position, QWidget *widget) override
    {
        log->append(QStringLiteral("save %1 %2").arg(position).arg(widget->objectName()));
    }
    void restoreSettings(int position, QWidget *widget) override
    {
        log->append(QStringLiteral("restore %1 %2").arg(position).arg(widget->objectName()));
    }

    // Calls of every factory in one list, so their order shows: "save 0 Projects.1".
    QStringList *log = &m_ownLog;
    QStringList toolButtonNames;
    QList<QPointer<QLineEdit>> panes;
    int created = 0;

private:
    QString m_id;
    QString m_title;
    int m_priority;
    QKeySequence m_key;
    QStringList m_ownLog;
};

} // namespace TestKit
