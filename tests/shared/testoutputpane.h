/*
 * Implements an output pane around a single line edit, with public fields in place of behaviour. A
 * suite sets the answer fields before the code under test queries the pane, then reads the
 * counters and the visibility list to see which calls arrived. The navigation calls only count;
 * they don't change what hasNextItem() or hasPreviousItem() answers.
 */
#pragma once

// An output pane whose answers a suite sets and whose calls it counts. Header-only: only the
// suites that link the core include it.

#include <core/ioutputpane.h>

#include <QLineEdit>
#include <QPointer>

namespace TestKit {

class TestOutputPane : public Core::IOutputPane
{
public:
    TestOutputPane(const QString &title, int priority)
        : m_title(title)
        , m_priority(priority)
        , m_widget(new QLineEdit)
    {
        m_widget->setObjectName(title);
    }
    // Once paneWidget() has given the line edit a parent, that parent may delete it first. The
    // QPointer is then null and the delete does nothing.
    ~TestOutputPane() override { delete m_widget.data(); }

    QWidget *paneWidget(QWidget *parent) override
    {
        ++paneWidgetCalls;
        // Every call returns the same line edit, moved to the new parent. setParent() also hides a
        // widget, so the caller has to show it again.
        m_widget->setParent(parent);
        return m_widget;
    }
    QList<QWidget *> paneToolBarWidgets() const override { return toolBarWidgets; }
    QString paneTitle() const override { return m_title; }
    int statusBarPriority() const override { return m_priority; }
    void clearPane() override { ++clearCalls; }
    void paneVisibilityChanged(bool visible) override { visibility.append(visible); }
    void focusPane() override { m_widget->setFocus(Qt::OtherFocusReason); }
    bool paneHasFocus() const override { return m_widget->hasFocus(); }
    bool paneCanFocus() const override { return canFocus; }
    bool supportsItemNavigation() const override { return navigation; }
    bool hasNextItem() const override { return hasNext; }
    bool hasPreviousItem() const override { return hasPrevious; }
    void gotoNextItem() override { ++nextCalls; }
    void gotoPreviousItem() override { ++previousCalls; }

    QLineEdit *widget() const { return m_widget; }
    // The last visibility the manager reported, or -1 when it reported none.
    int lastVisibility() const { return visibility.isEmpty() ? -1 : int(visibility.last()); }

    // The destructor leaves these widgets alone; whoever fills the list sees to their deletion.
    QList<QWidget *> toolBarWidgets;
    bool canFocus = true;
    bool navigation = false;
    bool hasNext = false;
    bool hasPrevious = false;
    int paneWidgetCalls = 0;
    int clearCalls = 0;
    int nextCalls = 0;
    int previousCalls = 0;
    // Holds the reports in order: after true and then false it has two entries and
    // lastVisibility() gives 0.
    QList<bool> visibility;

private:
    QString m_title;
    int m_priority;
    QPointer<QLineEdit> m_widget;
};

} // namespace TestKit
