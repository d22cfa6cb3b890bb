#include "pluginview.h"

#include "pluginmanager.h"
#include "pluginspec.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Modulix {

class PluginViewPrivate
{
public:
    QTreeWidget *tree = nullptr;
    bool updating = false;
};

static PluginSpec *specOf(const QTreeWidgetItem *item)
{
    return item ? item->data(PluginView::NameColumn, Qt::UserRole).value<PluginSpec *>()
                : nullptr;
}

PluginView::PluginView(QWidget *parent)
    : QWidget(parent)
    , d(new PluginViewPrivate)
{
    d->tree = new QTreeWidget(this);
    d->tree->setObjectName(QLatin1String("pluginTree"));
    d->tree->setRootIsDecorated(false);
    d->tree->setUniformRowHeights(true);
    d->tree->setAlternatingRowColors(true);
    d->tree->setHeaderLabels(QStringList() << tr("Name") << tr("Load") << tr("Version")
                                           << tr("State") << tr("Location"));
    d->tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->tree);

    connect(d->tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { emit currentPluginChanged(specOf(current)); });
    connect(d->tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (PluginSpec *spec = specOf(item))
            emit pluginActivated(spec);
    });
    connect(d->tree, &QTreeWidget::itemChanged, this, &PluginView::handleItemChanged);
    if (PluginManager *pm = PluginManager::instance())
        connect(pm, &PluginManager::pluginsChanged, this, &PluginView::updateList);
    updateList();
}

PluginView::~PluginView()
{
    delete d;
}

QTreeWidget *PluginView::treeWidget() const
{
    return d->tree;
}

PluginSpec *PluginView::currentPlugin() const
{
    return specOf(d->tree->currentItem());
}

void PluginView::setCurrentPlugin(PluginSpec *spec)
{
    for (int i = 0; i < d->tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = d->tree->topLevelItem(i);
        if (specOf(item) == spec) {
            d->tree->setCurrentItem(item);
            return;
        }
    }
    d->tree->setCurrentItem(nullptr);
}

QString PluginView::stateText(PluginSpec *spec)
{
    if (!spec)
        return QString();
    if (spec->hasError())
        return tr("Error");
    if (!spec->isEnabled())
        return tr("Disabled");
    switch (spec->state()) {
    case PluginSpec::Invalid: return tr("Invalid");
    case PluginSpec::Read: return tr("Read");
    case PluginSpec::Resolved: return tr("Not loaded");
    case PluginSpec::Loaded: return tr("Loaded");
    case PluginSpec::Initialized: return tr("Initialized");
    case PluginSpec::Running: return tr("Running");
    case PluginSpec::Stopped: return tr("Stopped");
    case PluginSpec::Deleted: return tr("Deleted");
    }
    return QString();
}

void PluginView::updateList()
{
    PluginSpec *current = currentPlugin();
    d->updating = true;
    d->tree->clear();
    for (PluginSpec *spec : PluginManager::plugins()) {
        auto item = new QTreeWidgetItem;
        const QString name = spec->name().isEmpty()
                ? QDir::toNativeSeparators(spec->filePath()) : spec->name();
        item->setText(NameColumn, name);
        item->setData(NameColumn, Qt::UserRole, QVariant::fromValue(spec));
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (!spec->isRequired() && !spec->name().isEmpty())
            flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        item->setCheckState(LoadColumn, spec->isEnabled() ? Qt::Checked : Qt::Unchecked);
        item->setText(VersionColumn, spec->version());
        item->setText(StateColumn, stateText(spec));
        if (spec->hasError())
            item->setToolTip(StateColumn, spec->errorString());
        item->setText(LocationColumn, QDir::toNativeSeparators(spec->location()));
        d->tree->addTopLevelItem(item);
    }
    d->updating = false;
    setCurrentPlugin(current);
}

void PluginView::handleItemChanged(QTreeWidgetItem *item, int column)
{
    if (d->updating || column != LoadColumn)
        return;
    PluginSpec *spec = specOf(item);
    if (!spec)
        return;
    const bool enabled = item->checkState(LoadColumn) == Qt::Checked;
    if (enabled == spec->isEnabled())
        return;
    spec->setEnabled(enabled);
    emit pluginSettingsChanged(spec);
}

} // namespace Modulix
