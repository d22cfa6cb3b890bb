#pragma once

#include "androidsettings.h"
#include "avdmodel.h"

#include <QHash>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QKeyEvent;
class QLineEdit;
class QModelIndex;
namespace Ui {
class AndroidSettingsWidget;
}
QT_END_NAMESPACE

namespace Android {
namespace Internal {

// The page of the Android settings in the options dialog. It edits a copy of the settings and
// hands the copy over when an SDK or NDK folder passes its test, when the tool chain version
// changes, and at destruction after the dialog applied it.
class AndroidSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AndroidSettingsWidget(QWidget *parent = nullptr);
    ~AndroidSettingsWidget() override;

    // saveNow: hand the copy over at once; otherwise when the widget goes.
    void saveSettings(bool saveNow = false);
    QString searchKeywords() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void sdkLocationEditingFinished();
    void ndkLocationEditingFinished();
    void antLocationEditingFinished();
    void gdbLocationEditingFinished();
    void gdbserverLocationEditingFinished();
    void gdbLocationX86EditingFinished();
    void gdbserverLocationX86EditingFinished();
    void openJDKLocationEditingFinished();
    void browseSDKLocation();
    void browseNDKLocation();
    void browseAntLocation();
    void browseGdbLocation();
    void browseGdbserverLocation();
    void browseGdbLocationX86();
    void browseGdbserverLocationX86();
    void browseOpenJDKLocation();
    void toolchainVersionIndexChanged(const QString &version);
    void addAVD();
    void removeAVD();
    void startAVD();
    void avdActivated(const QModelIndex &index);
    void dataPartitionSizeEditingFinished();
    void manageAVD();

private:
    void initGui();
    bool checkSDK(const Utils::FileName &location);
    bool checkNDK(const Utils::FileName &location);
    void fillToolchainVersions();
    void reloadAvds();
    // Stores an existing file or folder typed into the line edit into the field; false when the
    // typed path does not exist (an empty one is left alone).
    bool takePath(QLineEdit *lineEdit, Utils::FileName &field);
    void reportMissingPath(const QString &title, QLineEdit *lineEdit, const QString &text);
    // False when the line edit's text is the one checked last.
    bool isNewText(QLineEdit *lineEdit);
    void browseFile(const QString &caption, const Utils::FileName &start, QLineEdit *lineEdit,
        void (AndroidSettingsWidget::*editingFinished)());

    ::Ui::AndroidSettingsWidget *m_ui;
    AndroidSettings m_editedSettings;
    AVDModel m_avdModel;
    bool m_saveRequested = false;
    QHash<QLineEdit *, QString> m_checkedTexts;
};

} // namespace Internal
} // namespace Android
