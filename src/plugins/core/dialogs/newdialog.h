#pragma once

#include "../core_global.h"

#include <QDialog>
#include <QIcon>
#include <QList>

QT_BEGIN_NAMESPACE
class QAbstractProxyModel;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;
class QStringList;
QT_END_NAMESPACE

namespace Core {

class IWizard;

namespace Internal {

namespace Ui {
class NewDialog;
}

class FancyTopLevelDelegate;
class PlatformFilterProxyModel;

// The chooser of the "New" command: groups and categories on the left, the templates of the
// chosen category in the middle, the chosen template's description on the right, and a box that
// narrows the templates down to one platform. It runs no wizard itself.
class CORE_EXPORT NewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewDialog(QWidget *parent);
    ~NewDialog() override;

    void populateWizards(const QList<IWizard *> &wizards);
    // Runs the dialog; the chosen wizard, or null.
    IWizard *chooseWizard();
    // The platform of the platform box's current entry; empty for all templates.
    QString selectedPlatform() const;

private slots:
    void currentCategoryChanged(const QModelIndex &index);
    void currentItemChanged(const QModelIndex &index);
    void okButtonClicked();
    void updateOkButton();
    void setSelectedPlatform(const QString &platform);

private:
    IWizard *wizardOfCurrentItem() const;
    void addWizardItem(QStandardItem *topLevelCategoryItem, IWizard *wizard);

    Ui::NewDialog *m_ui;
    QStandardItemModel *m_model;
    QAbstractProxyModel *m_twoLevelProxyModel;
    PlatformFilterProxyModel *m_filterProxyModel;
    QPushButton *m_okButton;
    QIcon m_dummyIcon;
    QList<QStandardItem *> m_categoryItems;
    FancyTopLevelDelegate *m_delegate;
};

} // namespace Internal
} // namespace Core
