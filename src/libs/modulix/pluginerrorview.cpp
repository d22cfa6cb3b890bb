/*
 * Shows the load state and error text of one plugin. update() copies both from the spec, so it has
 * to be called again after either changes.
 */
#include "pluginerrorview.h"

#include "pluginspec.h"
#include "pluginview.h"

#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace Modulix {

class PluginErrorViewPrivate
{
public:
    QLabel *state = nullptr;
    QPlainTextEdit *errors = nullptr;
};

PluginErrorView::PluginErrorView(QWidget *parent)
    : QWidget(parent)
    , d(new PluginErrorViewPrivate)
{
    auto form = new QFormLayout(this);
    d->state = new QLabel(this);
    d->state->setObjectName(QLatin1String("state"));
    d->errors = new QPlainTextEdit(this);
    d->errors->setObjectName(QLatin1String("errors"));
    d->errors->setReadOnly(true);
    form->addRow(tr("State:"), d->state);
    form->addRow(tr("Error message:"), d->errors);
}

PluginErrorView::~PluginErrorView()
{
    // The widgets belong to the view as their parent; only the struct is freed here.
    delete d;
}

void PluginErrorView::update(PluginSpec *spec)
{
    // A null spec is passed on to stateText(), while the error field is simply emptied.
    d->state->setText(PluginView::stateText(spec));
    d->errors->setPlainText(spec ? spec->errorString() : QString());
}

} // namespace Modulix
