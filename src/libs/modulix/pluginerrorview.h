#pragma once

#include "modulix_global.h"

#include <QWidget>

namespace Modulix {

class PluginErrorViewPrivate;
class PluginSpec;

// Shows how far a plugin got and why it stopped there.
class MODULIX_EXPORT PluginErrorView : public QWidget
{
    Q_OBJECT

public:
    explicit PluginErrorView(QWidget *parent = nullptr);
    ~PluginErrorView() override;

    void update(PluginSpec *spec);

private:
    PluginErrorViewPrivate *d;
};

} // namespace Modulix
