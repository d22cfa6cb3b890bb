/*
 * Shows the description data of one plugin in a read-only form. The constructor creates the fields
 * once, and update() then only swaps their texts, so one view can be reused for one plugin after
 * another. The view keeps no pointer to the spec and has to be updated again when the spec
 * changes.
 */
#include "plugindetailsview.h"

#include "pluginspec.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace Modulix {

// The pointers do not own the widgets, which are children of the view.
class PluginDetailsViewPrivate
{
public:
    QLabel *name = nullptr;
    QLabel *version = nullptr;
    QLabel *compatVersion = nullptr;
    QLabel *vendor = nullptr;
    QLabel *url = nullptr;
    QLabel *location = nullptr;
    QPlainTextEdit *description = nullptr;
    QLabel *copyright = nullptr;
    QLabel *dependencies = nullptr;
};

static QLabel *makeLabel(QWidget *parent, const char *objectName)
{
    auto label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text keeps markup in a plugin's description data from being interpreted; a <b> in a
    // name is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

PluginDetailsView::PluginDetailsView(QWidget *parent)
    : QWidget(parent)
    , d(new PluginDetailsViewPrivate)
{
    auto form = new QFormLayout(this);
    d->name = makeLabel(this, "name");
    d->version = makeLabel(this, "version");
    d->compatVersion = makeLabel(this, "compatVersion");
    d->vendor = makeLabel(this, "vendor");
    d->url = makeLabel(this, "url");
    d->location = makeLabel(this, "location");
    d->description = new QPlainTextEdit(this);
    d->description->setObjectName(QLatin1String("description"));
    d->description->setReadOnly(true);
    d->copyright = makeLabel(this, "copyright");
    d->dependencies = makeLabel(this, "dependencies");
    form->addRow(tr("Name:"), d->name);
    form->addRow(tr("Version:"), d->version);
    form->addRow(tr("Compatibility version:"), d->compatVersion);
    form->addRow(tr("Vendor:"), d->vendor);
    form->addRow(tr("URL:"), d->url);
    form->addRow(tr("Location:"), d->location);
    form->addRow(tr("Description:"), d->description);
    form->addRow(tr("Copyright:"), d->copyright);
    form->addRow(tr("Dependencies:"), d->dependencies);
}

PluginDetailsView::~PluginDetailsView()
{
    // Frees only the struct of pointers; QWidget deletes the child widgets afterwards.
    delete d;
}

void PluginDetailsView::update(PluginSpec *spec)
{
    // A null spec empties every field, so no data of the previously shown plugin stays visible.
    if (!spec) {
        for (QLabel *l : { d->name, d->version, d->compatVersion, d->vendor, d->url, d->location,
                 d->copyright, d->dependencies })
            l->clear();
        d->description->clear();
        return;
    }
    d->name->setText(spec->name());
    d->version->setText(spec->version());
    d->compatVersion->setText(spec->compatVersion());
    d->vendor->setText(spec->vendor());
    d->url->setText(spec->url());
    d->location->setText(QDir::toNativeSeparators(spec->filePath()));
    d->description->setPlainText(spec->description());
    d->copyright->setText(spec->copyright());
    QStringList deps;
    // One line per dependency: name Core with version 1.0 becomes "Core (1.0)". Without
    // dependencies the joined text is empty, which clears the field.
    for (const PluginDependency &dep : spec->dependencies())
        deps << QString::fromLatin1("%1 (%2)").arg(dep.name, dep.version);
    d->dependencies->setText(deps.join(QLatin1Char('\n')));
}

} // namespace Modulix
