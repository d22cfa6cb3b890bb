/*
 * Checks whether two settings stores reach their files and reports the first failure it finds.
 * check() flushes the QSettings object and reads its status, then falls back on the error text the
 * database has kept. A failure goes to the error output and, if the mode allows, to a message box.
 * From then on m_reported makes check() return at once, before it flushes anything.
 */
#include "settingswritemonitor.h"

#include "settingsdatabase.h"

#include <utils/inisettings.h>

#include <QDir>
#include <QMessageBox>
#include <QSettings>

namespace Core {
namespace Internal {

SettingsWriteMonitor::SettingsWriteMonitor(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

QString SettingsWriteMonitor::title()
{
    return tr("Settings Not Saved");
}

void SettingsWriteMonitor::check(QSettings *settings, SettingsDatabase *database, Mode mode)
{
    if (m_reported)
        return;
    QString fileName;
    QString reason;
    if (settings) {
        // Pending changes are written now, so that status() covers them too and not only earlier
        // saves.
        settings->sync();
        // status() keeps the first error of the object, so a failure is seen even when a
        // later save went through.
        if (settings->status() == QSettings::AccessError) {
            fileName = Utils::IniSettings::fileName(settings);
            reason = Utils::IniSettings::writeError(fileName);
            if (reason.isEmpty())
                reason = tr("The file cannot be written.");
        }
    }
    // One report names one file: the database is considered only when the user settings gave no
    // failure.
    if (fileName.isEmpty() && database && !database->errorString().isEmpty()) {
        fileName = database->fileName();
        reason = database->errorString();
    }
    if (fileName.isEmpty())
        return;

    // Set before the box opens, because exec() runs an event loop in which another check() could
    // arrive and open a second box.
    m_reported = true;
    const QString text = tr("Your settings cannot be saved to %1: %2\n\nChanges to the settings "
                            "may be lost when Veltranix closes. This is not shown again until "
                            "the next start.")
                             .arg(QDir::toNativeSeparators(fileName), reason);
    qWarning("veltranix: %s", qPrintable(text));
    if (mode == WithoutQuestions)
        return;
    auto box = new QMessageBox(QMessageBox::Warning, title(), text, QMessageBox::Ok, m_window);
    box->setObjectName(QStringLiteral("SettingsNotSavedBox"));
    if (mode == AtClose) {
        box->exec();
        delete box;
        return;
    }
    // show() returns at once, so the box has to delete itself when it is closed; after exec()
    // above it is deleted by hand.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace Internal
} // namespace Core
