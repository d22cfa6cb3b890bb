#include "reloadpromptutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace Utils {

static QString tr(const char *text)
{
    return QCoreApplication::translate("Utils::reloadPrompt", text);
}

ReloadPromptAnswer reloadPrompt(const QString &fileName, bool modified, QWidget *parent)
{
    const QString title = tr("File Changed");
    const QString nativeName = QDir::toNativeSeparators(fileName);
    const QString text = modified
        ? tr("The unsaved file <i>%1</i> has been changed outside Veltranix. "
             "Do you want to reload it and discard your changes?")
              .arg(nativeName)
        : tr("The file <i>%1</i> has changed outside Veltranix. Do you want to reload it?")
              .arg(nativeName);
    QMessageBox box(QMessageBox::Question, title, text,
        QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll,
        parent);
    // One Return must not discard unsaved edits, here and in the documents after this one.
    box.setDefaultButton(modified ? QMessageBox::No : QMessageBox::YesToAll);
    box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ReloadCurrent;
    case QMessageBox::YesToAll:
        return ReloadAll;
    case QMessageBox::NoToAll:
        return ReloadNone;
    default:
        return ReloadSkipCurrent;
    }
}

FileDeletedPromptAnswer fileDeletedPrompt(
    const QString &fileName, bool triggerExternally, QWidget *parent)
{
    const QString nativeName = QDir::toNativeSeparators(fileName);
    const QString text = triggerExternally
        ? tr("The file %1 has been removed outside Veltranix. "
             "Do you want to save it under a different name, or close the editor?")
              .arg(nativeName)
        : tr("The file %1 was removed. "
             "Do you want to save it under a different name, or close the editor?")
              .arg(nativeName);
    QMessageBox box(QMessageBox::Question, tr("File has been removed"), text,
        QMessageBox::NoButton, parent);
    QPushButton *close = box.addButton(tr("&Close"), QMessageBox::RejectRole);
    QPushButton *saveAs = box.addButton(tr("Save &as..."), QMessageBox::ActionRole);
    QPushButton *save = box.addButton(tr("&Save"), QMessageBox::AcceptRole);
    box.setDefaultButton(saveAs);
    box.setEscapeButton(save);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == close)
        return FileDeletedClose;
    if (clicked == saveAs)
        return FileDeletedSaveAs;
    return FileDeletedSave;
}

} // namespace Utils
