#pragma once

#include "core_global.h"

#include <QDialog>

namespace Core {

namespace Ui {
class RemoveFileDialog;
}

// Asks before a file is removed; optionally offers to delete it from disk as well.
class CORE_EXPORT RemoveFileDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RemoveFileDialog(const QString &filePath, QWidget *parent = nullptr);
    ~RemoveFileDialog() override;

    void setDeleteFileVisible(bool visible);
    bool isDeleteFileChecked() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::RemoveFileDialog *m_ui;
};

} // namespace Core
