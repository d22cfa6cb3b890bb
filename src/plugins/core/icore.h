#pragma once

#include "core_global.h"

#include <QObject>
#include <QSettings>

QT_BEGIN_NAMESPACE
class QMainWindow;
QT_END_NAMESPACE

namespace Core {

namespace Internal { class MainWindow; }

// The core interface: the one object through which plugins reach the core.
class CORE_EXPORT ICore : public QObject
{
    Q_OBJECT

public:
    explicit ICore(Internal::MainWindow *mainWindow);
    ~ICore() override;

    static ICore *instance();

    static QSettings *settings(QSettings::Scope scope = QSettings::UserScope);
    static QString userInterfaceLanguage();
    static QString resourcePath();
    static QString userResourcePath();

    // The main window; null while none exists (for example in unit tests).
    static QMainWindow *mainWindow();

signals:
    void coreAboutToOpen();
    void coreOpened();
    void newItemsDialogRequested();
    void saveSettingsRequested();
    void optionsDialogRequested();
    void coreAboutToClose();
};

} // namespace Core
