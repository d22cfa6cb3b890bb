/*
 * Puts the package settings of a build step on a form and passes edits on to AndroidManager, for
 * the manifest and library lists, or to the step, for keystore, alias and passwords. The
 * constructor only builds the form; initGui() fills it shortly afterwards, then connects the
 * editors and a file watcher, so that a change on disk runs updateAndroidProjectInfo() again. The
 * two check lists save through their dataChanged signal, while permission edits stay in their
 * model until the save button is clicked. Signing state is kept in step by syncCertificateAlias(),
 * with m_loadingCertificates silencing the check box while code sets it.
 */
#include "androidpackagecreationwidget.h"

#include "androidconfigurations.h"
#include "androidcreatekeystorecertificate.h"
#include "androidmanager.h"
#include "androidpackagecreationstep.h"
#include "certificatesmodel.h"
#include "ui_androidpackagecreationwidget.h"

#include <buildora/buildmanager.h>
#include <buildora/buildoraplugin.h>
#include <buildora/project.h>
#include <buildora/target.h>
#include <makora/qmakestep.h>
#include <makora/qt4buildconfiguration.h>

#include <QDir>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegExp>
#include <QRegExpValidator>
#include <QTimer>
#include <QToolButton>

namespace Android {
namespace Internal {

// The first segment needs a lowercase letter or underscore plus at least one more character, while
// later segments may be a single character and may hold capitals. So "ab.C" and "org.example.app"
// match, but "a.b" and "Org.example" do not. A name without a dot, such as "demo", matches too.
static const char packageNameRegExp[] = "^([a-z_]{1}[a-z0-9_]+(\\.[a-zA-Z_]{1}[a-zA-Z0-9_]*)*)$";

///////////////////////////// CheckModel /////////////////////////////

CheckModel::CheckModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Replaces the rows only. The checked names are kept apart and survive the reset, so a name that
// is checked but no longer available stays in the checked list without a row to show it.
void CheckModel::setAvailableItems(const QStringList &items)
{
    beginResetModel();
    m_availableItems = items;
    endResetModel();
}

// The signal does more than repaint: once initGui() has connected it, the widget answers by
// handing the checked list to AndroidManager. With no rows there is no valid index range to
// report, so nothing is emitted and only the list changes.
void CheckModel::setCheckedItems(const QStringList &checkedItems)
{
    m_checkedList = checkedItems;
    if (rowCount())
        emit dataChanged(index(0), index(rowCount() - 1));
}

// Swaps a row with the one above it. Row 0 and any row outside the list are ignored, which lets
// prebundledLibMoveDown() pass the row after the current one without checking for the end.
void CheckModel::moveUp(int index)
{
    if (index < 1 || index >= m_availableItems.size())
        return;
    // The view has to be told before the list changes and again afterwards, or its persistent
    // indexes, the current row among them, would point at the wrong names.
    beginMoveRows(QModelIndex(), index, index, QModelIndex(), index - 1);
    const QString upper = m_availableItems.at(index - 1);
    const QString lower = m_availableItems.at(index);
    m_availableItems.swapItemsAt(index, index - 1);
    // Checked names keep their own order, which follows the move only if both neighbours are
    // checked. With rows a, b, c and a, c checked, moving c above b leaves the checked order a, c;
    // moving c above a as well makes it c, a.
    const int upperChecked = m_checkedList.indexOf(upper);
    const int lowerChecked = m_checkedList.indexOf(lower);
    if (upperChecked >= 0 && lowerChecked >= 0)
        m_checkedList.swapItemsAt(upperChecked, lowerChecked);
    endMoveRows();
}

QVariant CheckModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_availableItems.size())
        return QVariant();
    const QString &name = m_availableItems.at(index.row());
    switch (role) {
    case Qt::CheckStateRole:
        return m_checkedList.contains(name) ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
        return name;
    }
    return QVariant();
}

// A newly checked name goes to the end of the checked list, so that list follows the order of
// ticking and not the order of the rows. Returning false tells the view that the edit was refused.
bool CheckModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_availableItems.size())
        return false;
    const QString &name = m_availableItems.at(index.row());
    // Anything but Qt::Checked, a partial check included, counts as unchecked. removeAll() also
    // clears repeated entries, so one untick is enough even if the list was set with duplicates.
    if (value.toInt() == Qt::Checked)
        m_checkedList.append(name);
    else
        m_checkedList.removeAll(name);
    // This is what saves a tick made by the user: the widget's setQtLibs() and setPrebundledLibs()
    // listen to dataChanged.
    emit dataChanged(index, index);
    return true;
}

int CheckModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children; a list model has to report zero for a valid parent.
    return parent.isValid() ? 0 : m_availableItems.size();
}

Qt::ItemFlags CheckModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

///////////////////////////// PermissionsModel /////////////////////////////

PermissionsModel::PermissionsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PermissionsModel::setPermissions(const QStringList &permissions)
{
    beginResetModel();
    m_permissions = permissions;
    endResetModel();
}

// Appends at the end, so the new row equals the old size: with three permissions the fourth gets
// row 3. The returned index lets the caller make the new row current, which updatePermission()
// relies on.
QModelIndex PermissionsModel::addPermission(const QString &permission)
{
    const int row = m_permissions.size();
    beginInsertRows(QModelIndex(), row, row);
    m_permissions.append(permission);
    endInsertRows();
    return index(row);
}

// Returns true only when the stored text really changes. The widget marks the permissions as
// modified on that result, so leaving the editor without a change does not enable the save button.
bool PermissionsModel::updatePermission(const QModelIndex &index, const QString &permission)
{
    if (!index.isValid() || index.row() >= m_permissions.size())
        return false;
    if (m_permissions.at(index.row()) == permission)
        return false;
    m_permissions[index.row()] = permission;
    emit dataChanged(index, index);
    return true;
}

void PermissionsModel::removePermission(int index)
{
    if (index < 0 || index >= m_permissions.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    m_permissions.removeAt(index);
    endRemoveRows();
}

QVariant PermissionsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_permissions.size())
        return QVariant();
    return m_permissions.at(index.row());
}

int PermissionsModel::rowCount(const QModelIndex &) const
{
    return m_permissions.size();
}

///////////////////////////// AndroidPackageCreationWidget /////////////////////////////

AndroidPackageCreationWidget::AndroidPackageCreationWidget(AndroidPackageCreationStep *step)
    : m_step(step)
    , m_ui(new ::Ui::AndroidPackageCreationWidget)
    , m_fileSystemWatcher(new QFileSystemWatcher(this))
    , m_qtLibsModel(new CheckModel(this))
    , m_prebundledLibsModel(new CheckModel(this))
    , m_permissionsModel(new PermissionsModel(this))
{
    // The form lets versionCode take any non-negative 32-bit number, as the manifest does: a
    // code above 99 survives a refresh and an edit unchanged.
    m_ui->setupUi(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    setSizePolicy(policy);
    // The form is filled from the event loop, after the constructor has returned. With this object
    // as the context, the call is dropped if the widget is destroyed before the 50 ms are over.
    QTimer::singleShot(50, this, &AndroidPackageCreationWidget::initGui);
    connect(m_step, &AndroidPackageCreationStep::updateRequiredLibrariesModels, this,
        &AndroidPackageCreationWidget::updateRequiredLibrariesModels);
}

AndroidPackageCreationWidget::~AndroidPackageCreationWidget()
{
    // The generated form class is not a QObject, so no parent deletes it. The models and the
    // watcher are children of this widget and go with it.
    delete m_ui;
}

QString AndroidPackageCreationWidget::summaryText() const
{
    return tr("<b>Package configurations</b>");
}

QString AndroidPackageCreationWidget::displayName() const
{
    return m_step->displayName();
}

void AndroidPackageCreationWidget::initGui()
{
    // Filling the form comes before the connections below. The models' first dataChanged signals
    // therefore reach no slot, and opening the widget does not write the library lists straight
    // back.
    updateAndroidProjectInfo();

    const Buildora::Target *target = m_step->target();
    const QStringList watched = { AndroidManager::androidDirectory(target).toString(),
        AndroidManager::manifestFilePath(target).toString(),
        AndroidManager::javaSourceDirectory(target).toString() };
    for (const QString &path : watched) {
        // QFileSystemWatcher cannot watch a path that does not exist, so a project without, say, a
        // manifest adds only the paths it has.
        if (QFileInfo::exists(path))
            m_fileSystemWatcher->addPath(path);
    }
    connect(m_fileSystemWatcher, &QFileSystemWatcher::directoryChanged, this,
        &AndroidPackageCreationWidget::updateAndroidProjectInfo);
    connect(m_fileSystemWatcher, &QFileSystemWatcher::fileChanged, this,
        &AndroidPackageCreationWidget::updateAndroidProjectInfo);

    // With a validator set, QLineEdit holds back editingFinished while the text is not acceptable,
    // so a half-typed name does not reach setPackageName() that way.
    m_ui->packageNameLineEdit->setValidator(
        new QRegExpValidator(QRegExp(QLatin1String(packageNameRegExp)), this));
    connect(m_ui->packageNameLineEdit, &QLineEdit::editingFinished, this,
        &AndroidPackageCreationWidget::setPackageName);
    connect(m_ui->appNameLineEdit, &QLineEdit::editingFinished, this,
        &AndroidPackageCreationWidget::setApplicationName);
    connect(m_ui->versionCode, &QAbstractSpinBox::editingFinished, this,
        &AndroidPackageCreationWidget::setVersionCode);
    connect(m_ui->versionNameLinedit, &QLineEdit::editingFinished, this,
        &AndroidPackageCreationWidget::setVersionName);
    // textActivated is emitted for a choice by the user, not for setCurrentIndex(). A refresh can
    // thus select the current SDK without starting the clean and qmake run of setTargetSDK(); the
    // target box below depends on the same difference.
    connect(m_ui->targetSDKComboBox, &QComboBox::textActivated, this,
        &AndroidPackageCreationWidget::setTargetSDK);
    connect(m_ui->permissionsListView, &QAbstractItemView::activated, this,
        &AndroidPackageCreationWidget::permissionActivated);
    connect(m_ui->addPermissionButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::addPermission);
    connect(m_ui->removePermissionButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::removePermission);
    connect(m_ui->permissionsComboBox->lineEdit(), &QLineEdit::editingFinished, this,
        &AndroidPackageCreationWidget::updatePermission);
    connect(m_ui->savePermissionsButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::savePermissionsButton);
    connect(m_ui->discardPermissionsButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::discardPermissionsButton);
    connect(m_ui->targetComboBox, &QComboBox::textActivated, this,
        &AndroidPackageCreationWidget::setTarget);
    connect(m_qtLibsModel, &QAbstractItemModel::dataChanged, this,
        &AndroidPackageCreationWidget::setQtLibs);
    connect(m_prebundledLibsModel, &QAbstractItemModel::dataChanged, this,
        &AndroidPackageCreationWidget::setPrebundledLibs);
    connect(m_ui->prebundledLibsListView, &QAbstractItemView::activated, this,
        &AndroidPackageCreationWidget::prebundledLibSelected);
    connect(m_ui->prebundledLibsListView, &QAbstractItemView::clicked, this,
        &AndroidPackageCreationWidget::prebundledLibSelected);
    connect(m_ui->upPushButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::prebundledLibMoveUp);
    connect(m_ui->downPushButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::prebundledLibMoveDown);
    connect(m_ui->readInfoPushButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::readElfInfo);
    connect(m_ui->hIconButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::setHDPIIcon);
    connect(m_ui->mIconButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::setMDPIIcon);
    connect(m_ui->lIconButton, &QAbstractButton::clicked, this,
        &AndroidPackageCreationWidget::setLDPIIcon);

    m_ui->qtLibsListView->setModel(m_qtLibsModel);
    m_ui->prebundledLibsListView->setModel(m_prebundledLibsModel);
    m_ui->permissionsListView->setModel(m_permissionsModel);
    m_ui->KeystoreLocationLineEdit->setText(m_step->keystorePath().toUserOutput());

    // A step that signs already (a widget made for it earlier chose the alias) shows so: the
    // box never claims an unsigned package while the step would sign one.
    const QString alias = m_step->certificateAlias();
    if (!alias.isEmpty()) {
        m_ui->certificatesAliasComboBox->addItem(alias);
        // The toggled slot would otherwise load the certificates, which can ask for the keystore
        // password merely because the widget was opened. The alias is added while the box is still
        // unchecked, so the combo box slots do not pass it back to the step either.
        m_loadingCertificates = true;
        m_ui->signPackageCheckBox->setChecked(true);
        m_loadingCertificates = false;
    }
}

// Rereads the whole form from the target. It runs once from initGui() and then for every file or
// directory change the watcher reports, so whatever it writes itself has to come to rest after a
// few rounds.
void AndroidPackageCreationWidget::updateAndroidProjectInfo()
{
    const Buildora::Target *target = m_step->target();
    const QString packageName = AndroidManager::packageName(target);

    m_ui->targetSDKComboBox->clear();
    const QStringList targets = AndroidConfigurations::instance().listSdkTargets(0);
    m_ui->targetSDKComboBox->addItems(targets);
    // indexOf() gives -1 for an SDK that is not in the list, which leaves the box without a
    // selection and does not choose another platform.
    m_ui->targetSDKComboBox->setCurrentIndex(targets.indexOf(AndroidManager::targetSDK(target)));

    m_ui->packageNameLineEdit->setText(packageName);
    const QString applicationName = AndroidManager::applicationName(target);
    m_ui->appNameLineEdit->setText(applicationName);
    if (!applicationName.isEmpty()) {
        // A name was found, so the defaults may be written again should it become empty later.
        m_defaultsWritten = false;
    } else if (!m_defaultsWritten) {
        // Every write below comes back through the watcher as another refresh. Written once
        // per empty name, and only with a project name to write: an application name that
        // stays empty (no project name, a strings.xml without "app_name") would otherwise
        // grow the package name by one segment on every refresh, without end.
        QString name = target && target->project() ? target->project()->displayName() : QString();
        if (!name.isEmpty()) {
            m_defaultsWritten = true;
            // The package name takes the project name as it is, before its first letter is raised
            // for the application name. With "org.example" and a project "demo" the results are
            // "org.example.demo" and "Demo".
            const QString defaultPackage = packageName + QLatin1Char('.') + name;
            AndroidManager::setPackageName(target, defaultPackage);
            m_ui->packageNameLineEdit->setText(defaultPackage);
            name[0] = name.at(0).toUpper();
            m_ui->appNameLineEdit->setText(name);
            AndroidManager::setApplicationName(target, name);
        }
    }

    m_ui->versionCode->setValue(AndroidManager::versionCode(target));
    m_ui->versionNameLinedit->setText(AndroidManager::versionName(target));

    // The available rows go in before the checked names, because setCheckedItems() reports a
    // change over the rows present at that moment.
    m_qtLibsModel->setAvailableItems(AndroidManager::qtLibrariesByLevel(target));
    m_qtLibsModel->setCheckedItems(AndroidManager::qtLibs(target));
    m_prebundledLibsModel->setAvailableItems(AndroidManager::projectLibraryFileNames(target));
    m_prebundledLibsModel->setCheckedItems(AndroidManager::prebundledLibs(target));

    m_permissionsModel->setPermissions(AndroidManager::permissions(target));
    m_ui->removePermissionButton->setEnabled(m_permissionsModel->rowCount());

    m_ui->targetComboBox->clear();
    const QStringList applicationLibraries = AndroidManager::applicationLibraryNames(target);
    m_ui->targetComboBox->addItems(applicationLibraries);
    m_ui->targetComboBox->setCurrentIndex(
        applicationLibraries.indexOf(AndroidManager::appLibName(target)));
    // The stored library is not among those the project builds, so the first one takes its place.
    // It has to be stored explicitly, as setting the index from code does not call setTarget().
    // With no libraries at all nothing is written.
    if (m_ui->targetComboBox->currentIndex() == -1 && !applicationLibraries.isEmpty()) {
        m_ui->targetComboBox->setCurrentIndex(0);
        AndroidManager::setAppLibName(target, m_ui->targetComboBox->currentText());
    }

    m_ui->hIconButton->setIcon(AndroidManager::hdpiIcon(target));
    m_ui->mIconButton->setIcon(AndroidManager::mdpiIcon(target));
    m_ui->lIconButton->setIcon(AndroidManager::ldpiIcon(target));
}

void AndroidPackageCreationWidget::readElfInfo()
{
    // Nothing is returned here. The check lists are read again when the step emits
    // updateRequiredLibrariesModels.
    m_step->checkRequiredLibraries();
}

void AndroidPackageCreationWidget::setPackageName()
{
    const QString packageName = m_ui->packageNameLineEdit->text();
    // exactMatch() tests the whole text against the validator's pattern. On a mismatch nothing is
    // stored, and the text stays selected for correction.
    if (!QRegExp(QLatin1String(packageNameRegExp)).exactMatch(packageName)) {
        QMessageBox::critical(this, tr("Invalid Package Name"),
            tr("The package name '%1' is not valid.\n"
               "Please choose a valid package name for your application (e.g. "
               "\"org.example.myapplication\").")
                .arg(packageName));
        m_ui->packageNameLineEdit->selectAll();
        m_ui->packageNameLineEdit->setFocus();
        return;
    }
    AndroidManager::setPackageName(m_step->target(), packageName);
}

void AndroidPackageCreationWidget::setApplicationName()
{
    AndroidManager::setApplicationName(m_step->target(), m_ui->appNameLineEdit->text());
}

void AndroidPackageCreationWidget::setTargetSDK(const QString &sdk)
{
    const Buildora::Target *target = m_step->target();
    // The SDK is stored before the two checks below, so a target without a qmake build
    // configuration or qmake step still gets it and only skips the rebuild.
    AndroidManager::setTargetSDK(target, sdk);
    auto bc = qobject_cast<Makora::Qt4BuildConfiguration *>(target->activeBuildConfiguration());
    if (!bc)
        return;
    Makora::QMakeStep *qmakeStep = bc->qmakeStep();
    if (!qmakeStep)
        return;
    // The project files of the new platform need qmake again: a clean, then qmake.
    qmakeStep->setForced(true);
    Buildora::BuildoraPlugin *plugin = Buildora::BuildoraPlugin::instance();
    const Core::Id cleanId("Buildora.BuildSteps.Clean");
    const QString name = plugin->displayNameForStepId(cleanId);
    plugin->buildManager()->buildList(bc->stepList(cleanId), name);
    // The project layer runs no qmake: its step refuses to be queued and says so itself, in
    // its output and as a task; the forced flag stays for a build that runs qmake.
    plugin->buildManager()->appendStep(qmakeStep, name);
    bc->setSubNodeBuild(nullptr);
    // The round trip tells whoever copied the build environment that it changed with the
    // platform.
    const bool useSystemEnvironment = bc->useSystemEnvironment();
    bc->setUseSystemEnvironment(!useSystemEnvironment);
    bc->setUseSystemEnvironment(useSystemEnvironment);
}

void AndroidPackageCreationWidget::setVersionCode()
{
    AndroidManager::setVersionCode(m_step->target(), m_ui->versionCode->value());
}

void AndroidPackageCreationWidget::setVersionName()
{
    AndroidManager::setVersionName(m_step->target(), m_ui->versionNameLinedit->text());
}

void AndroidPackageCreationWidget::setTarget(const QString &target)
{
    AndroidManager::setAppLibName(m_step->target(), target);
}

void AndroidPackageCreationWidget::setQtLibs(const QModelIndex &, const QModelIndex &)
{
    AndroidManager::setQtLibs(m_step->target(), m_qtLibsModel->checkedItems());
}

void AndroidPackageCreationWidget::setPrebundledLibs(const QModelIndex &, const QModelIndex &)
{
    AndroidManager::setPrebundledLibs(m_step->target(), m_prebundledLibsModel->checkedItems());
}

void AndroidPackageCreationWidget::prebundledLibSelected(const QModelIndex &index)
{
    // Both buttons start disabled and are enabled by position. Of three rows, the first allows
    // only down, the middle one both and the last only up; a single row allows neither.
    m_ui->upPushButton->setEnabled(false);
    m_ui->downPushButton->setEnabled(false);
    if (!index.isValid())
        return;
    if (index.row() > 0)
        m_ui->upPushButton->setEnabled(true);
    if (index.row() < m_prebundledLibsModel->rowCount(QModelIndex()) - 1)
        m_ui->downPushButton->setEnabled(true);
}

void AndroidPackageCreationWidget::prebundledLibMoveUp()
{
    const QModelIndex index = m_ui->prebundledLibsListView->currentIndex();
    if (index.isValid())
        m_prebundledLibsModel->moveUp(index.row());
}

void AndroidPackageCreationWidget::prebundledLibMoveDown()
{
    const QModelIndex index = m_ui->prebundledLibsListView->currentIndex();
    // Moving a row down is moving the next one up: row 1 goes down through moveUp(2). For the last
    // row the argument equals the row count, and moveUp() ignores it.
    if (index.isValid())
        m_prebundledLibsModel->moveUp(index.row() + 1);
}

// The density indexes both arrays, so AndroidManager's Hdpi, Mdpi and Ldpi have to be 0, 1 and 2
// in that order. A new density needs an entry in each array.
void AndroidPackageCreationWidget::setIcon(int density)
{
    // QT_TR_NOOP only marks the texts for the translation tools; the tr() call below translates
    // the chosen one at run time.
    static const char *const captions[] = { QT_TR_NOOP("Choose High DPI Icon"),
        QT_TR_NOOP("Choose Medium DPI Icon"), QT_TR_NOOP("Choose Low DPI Icon") };
    QToolButton *const buttons[] = { m_ui->hIconButton, m_ui->mIconButton, m_ui->lIconButton };
    const QString file = QFileDialog::getOpenFileName(
        this, tr(captions[density]), QDir::homePath(), tr("png images (*.png)"));
    if (file.isEmpty())
        return;
    const Buildora::Target *target = m_step->target();
    AndroidManager::copyIconForDensity(target, density, file);
    // The button shows the icon read back from the target, not the file that was picked, so it
    // reflects what the copy left there.
    buttons[density]->setIcon(AndroidManager::iconForDensity(target, density));
}

void AndroidPackageCreationWidget::setHDPIIcon()
{
    setIcon(AndroidManager::Hdpi);
}

void AndroidPackageCreationWidget::setMDPIIcon()
{
    setIcon(AndroidManager::Mdpi);
}

void AndroidPackageCreationWidget::setLDPIIcon()
{
    setIcon(AndroidManager::Ldpi);
}

void AndroidPackageCreationWidget::permissionActivated(const QModelIndex &index)
{
    const QString permission = m_permissionsModel->data(index, Qt::DisplayRole).toString();
    m_ui->permissionsComboBox->setCurrentIndex(
        m_ui->permissionsComboBox->findText(permission, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // The text is set after the index because changing the index rewrites the editor. A permission
    // missing from the box gives index -1, which clears the editor, and this line puts the name
    // back.
    m_ui->permissionsComboBox->lineEdit()->setText(permission);
}

void AndroidPackageCreationWidget::addPermission()
{
    setPermissionsModified(true);
    const QString placeholder = tr("< type or choose a permission >");
    const QModelIndex index = m_permissionsModel->addPermission(placeholder);
    // The new row becomes current before the editor gets the focus, so that the text typed next
    // replaces the placeholder in this row through updatePermission().
    m_ui->permissionsListView->setCurrentIndex(index);
    m_ui->permissionsComboBox->lineEdit()->setText(placeholder);
    m_ui->permissionsComboBox->setFocus();
    m_ui->removePermissionButton->setEnabled(m_permissionsModel->rowCount());
}

void AndroidPackageCreationWidget::updatePermission()
{
    // Without a current row the index is invalid and the model refuses the change, so text typed
    // with nothing selected is not stored.
    if (m_permissionsModel->updatePermission(m_ui->permissionsListView->currentIndex(),
            m_ui->permissionsComboBox->lineEdit()->text()))
        setPermissionsModified(true);
}

void AndroidPackageCreationWidget::removePermission()
{
    setPermissionsModified(true);
    const QModelIndex index = m_ui->permissionsListView->currentIndex();
    if (index.isValid())
        m_permissionsModel->removePermission(index.row());
    m_ui->removePermissionButton->setEnabled(m_permissionsModel->rowCount());
}

void AndroidPackageCreationWidget::savePermissionsButton()
{
    // This call has to stay ahead of reading the model. It moves the focus to the list, and an
    // editor losing the focus emits editingFinished, which stores the text still being typed in
    // the current row.
    setPermissionsModified(false);
    AndroidManager::setPermissions(m_step->target(), m_permissionsModel->permissions());
}

void AndroidPackageCreationWidget::discardPermissionsButton()
{
    // Moving the focus first lets a pending edit reach the model before the stored permissions
    // replace it. In the reverse order that edit could land in the freshly restored list.
    setPermissionsModified(false);
    m_permissionsModel->setPermissions(AndroidManager::permissions(m_step->target()));
    m_ui->permissionsComboBox->setCurrentIndex(-1);
    m_ui->removePermissionButton->setEnabled(m_permissionsModel->rowCount());
}

// Only the checked names are read again; the available rows stay as the last refresh left them.
void AndroidPackageCreationWidget::updateRequiredLibrariesModels()
{
    const Buildora::Target *target = m_step->target();
    m_qtLibsModel->setCheckedItems(AndroidManager::qtLibs(target));
    m_prebundledLibsModel->setCheckedItems(AndroidManager::prebundledLibs(target));
}

void AndroidPackageCreationWidget::setPermissionsModified(bool modified)
{
    // Taking the focus from the editor can run updatePermission(), which calls this method again
    // with true. The buttons are therefore set afterwards, so that the outer call with false has
    // the last word.
    if (!modified)
        m_ui->permissionsListView->setFocus();
    m_ui->savePermissionsButton->setEnabled(modified);
    m_ui->discardPermissionsButton->setEnabled(modified);
}

// The check box decides: unchecked, the step gets an empty alias and will not sign, though the
// combo box keeps its text. Call this after changing the box while m_loadingCertificates is set,
// since the toggled slot does nothing then.
void AndroidPackageCreationWidget::syncCertificateAlias()
{
    m_step->setCertificateAlias(m_ui->signPackageCheckBox->isChecked()
            ? m_ui->certificatesAliasComboBox->currentText()
            : QString());
}

void AndroidPackageCreationWidget::loadCertificates()
{
    // May prompt for the password. A null result, from a cancelled prompt for example, leaves the
    // box unchecked and the alias empty, while the combo box keeps its previous entries.
    CertificatesModel *model = m_step->certificatesModel();
    // Checking the box here must not load the list a second time.
    m_loadingCertificates = true;
    m_ui->signPackageCheckBox->setChecked(model);
    m_loadingCertificates = false;
    if (model)
        m_ui->certificatesAliasComboBox->setModel(model);
    syncCertificateAlias();
}

// Connected by its name when setupUi() runs, as are the other on_ slots below. Renaming the widget
// or the slot alone breaks the link without a compile error.
void AndroidPackageCreationWidget::on_signPackageCheckBox_toggled(bool checked)
{
    if (m_loadingCertificates)
        return;
    // Without a keystore there is nothing to load, so the box may be checked while the alias is
    // simply whatever the combo box shows.
    if (checked && !m_step->keystorePath().isEmpty()) {
        loadCertificates();
        return;
    }
    // Unchecked, the step builds an unsigned package; its alias comes back with the box.
    syncCertificateAlias();
}

void AndroidPackageCreationWidget::on_KeystoreCreatePushButton_clicked()
{
    AndroidCreateKeystoreCertificate dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_ui->KeystoreLocationLineEdit->setText(dialog.keystorePath().toUserOutput());
    // The path goes first because setting it forgets both passwords. The keystore password then
    // has to be in place before loadCertificates(), or the user would be asked for what was just
    // entered in the dialog.
    m_step->setKeystorePath(dialog.keystorePath());
    m_step->setKeystorePassword(dialog.keystorePassword());
    m_step->setCertificateAlias(dialog.certificateAlias());
    m_step->setCertificatePassword(dialog.certificatePassword());
    loadCertificates();
}

void AndroidPackageCreationWidget::on_KeystoreLocationPushButton_clicked()
{
    Utils::FileName keystorePath = m_step->keystorePath();
    if (keystorePath.isEmpty())
        keystorePath = Utils::FileName::fromString(QDir::homePath());
    const Utils::FileName file
        = Utils::FileName::fromString(QFileDialog::getOpenFileName(this, tr("Select keystore file"),
            keystorePath.toString(), tr("Keystore files (*.keystore *.jks)")));
    if (file.isEmpty())
        return;
    m_ui->KeystoreLocationLineEdit->setText(file.toUserOutput());
    m_step->setKeystorePath(file);
    // This emits toggled only if the box was checked. The explicit call below covers a box that
    // was unchecked already. Checking it again loads the certificates of the new keystore.
    m_ui->signPackageCheckBox->setChecked(false);
    // The old alias belongs to the other keystore.
    syncCertificateAlias();
}

void AndroidPackageCreationWidget::on_certificatesAliasComboBox_activated(const QString &alias)
{
    if (!alias.isEmpty() && m_ui->signPackageCheckBox->isChecked())
        m_step->setCertificateAlias(alias);
}

// Unlike activated, this also fires when code changes the index, as when loadCertificates()
// installs a new model. Ignoring an empty alias keeps a combo box that is momentarily empty from
// turning signing off.
void AndroidPackageCreationWidget::on_certificatesAliasComboBox_currentIndexChanged(
    const QString &alias)
{
    if (!alias.isEmpty() && m_ui->signPackageCheckBox->isChecked())
        m_step->setCertificateAlias(alias);
}

void AndroidPackageCreationWidget::on_openPackageLocationCheckBox_toggled(bool checked)
{
    m_step->setOpenPackageLocation(checked);
}

} // namespace Internal
} // namespace Android
