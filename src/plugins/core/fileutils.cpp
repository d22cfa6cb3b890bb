#include "fileutils.h"

#include "documentmanager.h"
#include "icore.h"
#include "iversioncontrol.h"
#include "vcsmanager.h"

#include <utils/environment.h>
#include <utils/hostosinfo.h>
#include <utils/stringutils.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>

namespace Core {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Core::Internal", text);
}

static QString directoryOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void FileUtils::showInGraphicalShell(QWidget *parent, const QString &path)
{
    const Utils::Environment environment = Utils::Environment::systemEnvironment();
    if (Utils::HostOsInfo::isWindowsHost()) {
        const QString explorer = environment.searchInPath(QLatin1String("explorer.exe"));
        if (explorer.isEmpty()) {
            QMessageBox::warning(parent, tr("Launching Windows Explorer Failed"),
                tr("Could not find explorer.exe in path to launch Windows Explorer."),
                QMessageBox::Ok, QMessageBox::NoButton);
            return;
        }
        const QString nativePath = QDir::toNativeSeparators(path);
        const QString argument = QFileInfo(path).isDir()
            ? nativePath
            : QLatin1String("/select,") + nativePath;
        QProcess::startDetached(explorer, QStringList(argument));
        return;
    }
    // The desktop's own file manager opens the folder that holds the file.
    const QString opener = environment.searchInPath(QLatin1String("xdg-open"));
    if (opener.isEmpty()) {
        QMessageBox::warning(parent, tr("Launching a File Browser Failed"),
            tr("Could not find xdg-open in path to launch the file browser."), QMessageBox::Ok,
            QMessageBox::NoButton);
        return;
    }
    QProcess::startDetached(opener, QStringList(QDir::toNativeSeparators(directoryOf(path))));
}

void FileUtils::openTerminal(const QString &path)
{
    const QString workingDirectory = QDir::toNativeSeparators(directoryOf(path));
    if (Utils::HostOsInfo::isWindowsHost()) {
        const QString program = QString::fromLocal8Bit(qgetenv("COMSPEC"));
        if (!program.isEmpty())
            QProcess::startDetached(program, QStringList(), workingDirectory);
        return;
    }
    const Utils::Environment environment = Utils::Environment::systemEnvironment();
    const QString configured = environment.value(QLatin1String("TERMINAL")).trimmed();
    // "'/opt/my term' -e" names a program and its arguments: split into words as a shell does,
    // but run no shell. A value no shell could split (an open quote) names no terminal.
    QStringList arguments;
    const bool split = Utils::splitShellWords(configured, &arguments);
    QString wanted = configured;
    if (split)
        wanted = arguments.isEmpty() ? QStringLiteral("x-terminal-emulator") : arguments.takeFirst();
    const QString terminal = split ? environment.searchInPath(wanted) : QString();
    if (terminal.isEmpty()) {
        QMessageBox::warning(ICore::mainWindow(), tr("Launching a Terminal Failed"),
            tr("Could not find the terminal %1 in path. Set the environment variable TERMINAL "
               "to the terminal to use.")
                .arg(wanted),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    QProcess::startDetached(terminal, arguments, workingDirectory);
}

void FileUtils::removeFile(const QString &filePath, bool deleteFromFileSystem)
{
    if (VcsManager *vcsManager = ICore::vcsManager())
        vcsManager->promptToDelete(filePath);
    if (!deleteFromFileSystem)
        return;
    QFile file(filePath);
    if (file.exists() && !file.remove()) {
        QMessageBox::warning(ICore::mainWindow(), tr("Deleting File Failed"),
            tr("Could not delete file %1.").arg(filePath), QMessageBox::Ok,
            QMessageBox::NoButton);
    }
}

bool FileUtils::renameFile(const QString &from, const QString &to)
{
    if (from == to)
        return false;
    bool result = false;
    VcsManager *vcsManager = ICore::vcsManager();
    IVersionControl *vc = vcsManager
        ? vcsManager->findVersionControlForDirectory(QFileInfo(from).absolutePath())
        : nullptr;
    if (vc && vc->canPerform(IVersionControl::MoveOperation))
        result = vc->moveFile(from, to);
    if (!result) {
        const bool onlyCaseDiffers
            = from.compare(to, Qt::CaseInsensitive) == 0;
        if (Utils::HostOsInfo::fileNameCaseSensitivity() == Qt::CaseInsensitive
            && onlyCaseDiffers) {
            // QFile refuses: to it the target exists, being the same file.
            result = std::rename(QFile::encodeName(from).constData(),
                         QFile::encodeName(to).constData())
                == 0;
        } else {
            result = QFile::rename(from, to);
        }
    }
    if (result)
        DocumentManager::renamedFile(from, to);
    return result;
}

QString FileUtils::msgGraphicalShellAction()
{
    if (Utils::HostOsInfo::isWindowsHost())
        return tr("Show in Explorer");
    return tr("Show Containing Folder");
}

QString FileUtils::msgTerminalAction()
{
    if (Utils::HostOsInfo::isWindowsHost())
        return tr("Open Command Prompt Here");
    return tr("Open Terminal Here");
}

} // namespace Core
