#pragma once

#include "ui_openwithdialog.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QListWidgetItem;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// "Open File With...": a list of editor names; reports the chosen row.
class OpenWithDialog : public QDialog, public Ui::OpenWithDialog
{
    Q_OBJECT

public:
    OpenWithDialog(const QString &fileName, QWidget *parent);

    void setEditorNames(const QStringList &names);
    void selectRow(int row);
    int selectedRow() const;
    void setAcceptEnabled(bool enabled);

private slots:
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
};

} // namespace Internal
} // namespace Core
