#pragma once

#include "modulix_global.h"

#include <QWidget>

namespace Modulix {

class PluginDetailsViewPrivate;
class PluginSpec;

// Shows what a plugin's description says about it.
class MODULIX_EXPORT PluginDetailsView : public QWidget
{
    Q_OBJECT

public:
    explicit PluginDetailsView(QWidget *parent = nullptr);
    ~PluginDetailsView() override;

    void update(PluginSpec *spec);

private:
    PluginDetailsViewPrivate *d;
};

} // namespace Modulix
