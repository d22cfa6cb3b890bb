#pragma once

#include "core_global.h"

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTextEdit;
QT_END_NAMESPACE

namespace Utils {
class IconButton;
}

namespace Core {

namespace Internal {
struct VariableChooserForm;
}

// A tool window listing the variables of the variable manager. It follows the focus among the
// edits of its parent that carry the property "Veltranix.VariableSupport" and inserts the
// chosen variable as "%{name}" into the current one. Marked line edits get a button that opens
// it.
class CORE_EXPORT VariableChooser : public QWidget
{
    Q_OBJECT

public:
    explicit VariableChooser(QWidget *parent = nullptr);
    ~VariableChooser() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void updateDescription(const QString &variable);
    void updateCurrentEditor(QWidget *old, QWidget *widget);
    void handleItemActivated(QListWidgetItem *item);
    void insertVariable(const QString &variable);
    void updatePositionAndShow();

private:
    void createIconButton();

    Internal::VariableChooserForm *m_ui;
    QString m_defaultDescription;
    QPointer<QLineEdit> m_lineEdit;
    QPointer<QTextEdit> m_textEdit;
    QPointer<QPlainTextEdit> m_plainTextEdit;
    QPointer<Utils::IconButton> m_iconButton;
};

} // namespace Core
