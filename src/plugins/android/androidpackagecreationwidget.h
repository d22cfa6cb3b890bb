#pragma once

#include <buildora/buildstepconfigwidget.h>

#include <QAbstractListModel>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QFileSystemWatcher;
namespace Ui {
class AndroidPackageCreationWidget;
}
QT_END_NAMESPACE

namespace Android {
namespace Internal {

class AndroidPackageCreationStep;

// Names with check boxes. A name may be checked without being offered: it stays invisible in
// the list of checked names and is written back with it.
class CheckModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CheckModel(QObject *parent = nullptr);

    void setAvailableItems(const QStringList &items);
    void setCheckedItems(const QStringList &checkedItems);
    QStringList checkedItems() const { return m_checkedList; }
    // Moves the row one place up, and its checked name with it when both names are checked.
    void moveUp(int index);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList m_availableItems;
    QStringList m_checkedList;
};

// The manifest's permissions while the user edits them.
class PermissionsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit PermissionsModel(QObject *parent = nullptr);

    void setPermissions(const QStringList &permissions);
    QStringList permissions() const { return m_permissions; }
    QModelIndex addPermission(const QString &permission);
    bool updatePermission(const QModelIndex &index, const QString &permission);
    void removePermission(int index);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;

private:
    QStringList m_permissions;
};

// The settings of the package creation step: the target's manifest, string resources, library
// lists, platform and launcher icons, read from the Android directory and written back at once,
// and the step's signing settings. The passwords go to the step and stay there.
class AndroidPackageCreationWidget : public Buildora::BuildStepConfigWidget
{
    Q_OBJECT

public:
    explicit AndroidPackageCreationWidget(AndroidPackageCreationStep *step);
    ~AndroidPackageCreationWidget() override;

    QString summaryText() const override;
    QString displayName() const override;

private slots:
    void readElfInfo();
    void initGui();
    void updateAndroidProjectInfo();

    void setPackageName();
    void setApplicationName();
    void setTargetSDK(const QString &sdk);
    void setVersionCode();
    void setVersionName();
    void setTarget(const QString &target);
    void setQtLibs(const QModelIndex &, const QModelIndex &);
    void setPrebundledLibs(const QModelIndex &, const QModelIndex &);
    void prebundledLibSelected(const QModelIndex &index);
    void prebundledLibMoveUp();
    void prebundledLibMoveDown();
    void setHDPIIcon();
    void setMDPIIcon();
    void setLDPIIcon();

    void permissionActivated(const QModelIndex &index);
    void addPermission();
    void updatePermission();
    void removePermission();
    void savePermissionsButton();
    void discardPermissionsButton();
    void updateRequiredLibrariesModels();

    void on_signPackageCheckBox_toggled(bool checked);
    void on_KeystoreCreatePushButton_clicked();
    void on_KeystoreLocationPushButton_clicked();
    void on_certificatesAliasComboBox_activated(const QString &alias);
    void on_certificatesAliasComboBox_currentIndexChanged(const QString &alias);
    void on_openPackageLocationCheckBox_toggled(bool checked);

private:
    void setPermissionsModified(bool modified);
    void loadCertificates();
    // The step signs with the chosen alias exactly while "Sign package" is checked.
    void syncCertificateAlias();
    void setIcon(int density);

    AndroidPackageCreationStep *const m_step;
    ::Ui::AndroidPackageCreationWidget *const m_ui;
    QFileSystemWatcher *m_fileSystemWatcher;
    CheckModel *m_qtLibsModel;
    CheckModel *m_prebundledLibsModel;
    PermissionsModel *m_permissionsModel;
    // The project's defaults went in for an empty application name and the name was still
    // empty on the last refresh: they are not written again until a name shows up.
    bool m_defaultsWritten = false;
    bool m_loadingCertificates = false;
};

} // namespace Internal
} // namespace Android
