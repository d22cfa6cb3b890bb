#pragma once

#include "buildora_global.h"

#include <QWidget>

namespace Buildora {

// The settings of one build step in the build settings.
class BUILDORA_EXPORT BuildStepConfigWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual QString summaryText() const = 0;
    virtual QString displayName() const = 0;

signals:
    void updateSummary();
};

} // namespace Buildora
