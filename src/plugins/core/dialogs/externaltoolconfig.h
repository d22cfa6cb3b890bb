/*
 * Declares the page widget that edits external tools, together with the struct of its child
 * widgets. Tools enter through setTools() and leave through tools(), in both cases as a map from
 * category name to tool list, the same shape ExternalToolModel stores. Most slots take a model
 * index, so the tree's current row decides which tool the form works on.
 */
#pragma once

#include "../core_global.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class QVBoxLayout;
QT_END_NAMESPACE

namespace Utils {
class PathChooser;
}

namespace Core {
namespace Internal {

class ExternalTool;
class ExternalToolModel;

namespace Ui {
// The widgets of the "External Tools" page.
struct ExternalToolConfig
{
    // All pointers start as null, so nothing here can be used before setupUi() has filled them in.
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QTreeView *toolTree = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *removeButton = nullptr;
    QPushButton *revertButton = nullptr;
    QWidget *infoWidget = nullptr;
    QFormLayout *formLayout = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLineEdit *description = nullptr;
    QLabel *executableLabel = nullptr;
    Utils::PathChooser *executable = nullptr;
    QLabel *argumentsLabel = nullptr;
    QLineEdit *arguments = nullptr;
    QLabel *workingDirectoryLabel = nullptr;
    Utils::PathChooser *workingDirectory = nullptr;
    QLabel *outputLabel = nullptr;
    QComboBox *outputBehavior = nullptr;
    QLabel *errorOutputLabel = nullptr;
    QComboBox *errorOutputBehavior = nullptr;
    QLabel *inputLabel = nullptr;
    QPlainTextEdit *inputText = nullptr;
    QCheckBox *modifiesDocumentCheckbox = nullptr;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The page widget: the tree of categories and tools, and the form of the current tool. Works on
// copies of the tools it is given.
class CORE_EXPORT ExternalToolConfig : public QWidget
{
    Q_OBJECT

public:
    explicit ExternalToolConfig(QWidget *parent = nullptr);
    ~ExternalToolConfig() override;

    // The map holds raw pointers, and its keys are the category names the tree shows; an empty key
    // is a category too.
    void setTools(const QMap<QString, QList<ExternalTool *>> &tools);
    QMap<QString, QList<ExternalTool *>> tools() const;

    // Takes what the form shows into the current tool.
    void apply();
    QString searchKeywords() const;

    // Hands out the live widgets, not a copy: a change made through this pointer shows in the page
    // at once.
    Ui::ExternalToolConfig *ui() const { return m_ui; }
    ExternalToolModel *model() const { return m_model; }

private slots:
    // Has the parameters of QItemSelectionModel::currentChanged, the new index before the old one.
    void handleCurrentChanged(const QModelIndex &now, const QModelIndex &previous);
    void showInfoForItem(const QModelIndex &index);
    void updateItem(const QModelIndex &index);
    void revertCurrentItem();
    void updateButtons(const QModelIndex &index);
    void updateCurrentItem();
    void addTool();
    void removeTool();
    void addCategory();

private:
    // This is the struct from the nested Ui namespace, not the class itself, although both have
    // the same name.
    Ui::ExternalToolConfig *m_ui;
    ExternalToolModel *m_model;
};

} // namespace Internal
} // namespace Core
