#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// Lets the user choose which of the files that already exist may be overwritten: checked
// entries are overwritten, unchecked ones kept. Files are known by the names passed in.
class PromptOverwriteDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PromptOverwriteDialog(QWidget *parent = nullptr);

    void setFileList(const QStringList &files);

    QStandardItem *itemForFile(const QString &fileName) const;
    void enableFile(const QString &fileName, bool enabled);
    bool fileIsEnabled(const QString &fileName) const;
    void checkFile(const QString &fileName, bool checked);
    bool fileIsChecked(const QString &fileName) const;
    QStringList filesWithState(Qt::CheckState state) const;

private:
    QLabel *m_label;
    QTreeView *m_view;
    QStandardItemModel *m_model;
};

} // namespace Internal
} // namespace Core
