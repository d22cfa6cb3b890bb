#pragma once

#include "modulix_global.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QTreeWidget;
class QTreeWidgetItem;
QT_END_NAMESPACE

namespace Modulix {

class PluginSpec;
class PluginViewPrivate;

// Lists the plugins the manager found: name, whether it loads (the user may switch a plugin
// off; it takes effect at the next start), version, state and location.
class MODULIX_EXPORT PluginView : public QWidget
{
    Q_OBJECT

public:
    enum Column { NameColumn, LoadColumn, VersionColumn, StateColumn, LocationColumn };

    explicit PluginView(QWidget *parent = nullptr);
    ~PluginView() override;

    PluginSpec *currentPlugin() const;
    void setCurrentPlugin(PluginSpec *spec);
    QTreeWidget *treeWidget() const;

    static QString stateText(PluginSpec *spec);

public slots:
    void updateList();

signals:
    void currentPluginChanged(Modulix::PluginSpec *spec);
    void pluginActivated(Modulix::PluginSpec *spec);
    void pluginSettingsChanged(Modulix::PluginSpec *spec);

private:
    void handleItemChanged(QTreeWidgetItem *item, int column);

    PluginViewPrivate *d;
};

} // namespace Modulix
