/*
 * Lets the user edit external tools in a tree with a form beside it for the current one.
 * setTools() hands copies to the model, and tools() returns what the model holds. Between the two,
 * data moves in both directions through the form: showInfoForItem() fills it from a tool, and
 * updateItem() writes it back after an edit or when another row becomes current. The form always
 * stands for the current index, so each operation that moves the index has to store the old row
 * before the new one is shown.
 */
#include "externaltoolconfig.h"

#include "../externaltool.h"
#include "../variablechooser.h"
#include "externaltoolmodel.h"

#include <utils/pathchooser.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTreeView>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

namespace {
// Key of the dynamic property that the constructor sets to true on the executable, arguments,
// working directory and input editors.
const char kVariableSupportProperty[] = "Veltranix.VariableSupport";

// Gives the form code below a translation lookup under one fixed context. Changing the context
// string would detach the texts from their existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("Core::Internal::ExternalToolConfig", text);
}
} // namespace

// Creates the widgets without visible texts and leaves these to retranslateUi(), which therefore
// has to come last, when every label, button and combo box row exists.
void Ui::ExternalToolConfig::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String("Core__Internal__ExternalToolConfig"));
    form->resize(725, 468);
    horizontalLayout_2 = new QHBoxLayout(form);
    horizontalLayout_2->setObjectName(QLatin1String("horizontalLayout_2"));
    // Created without a parent; it gets one when it is added to horizontalLayout_2 below. The
    // button row's layout is adopted by this one in the same way.
    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    toolTree = new QTreeView(form);
    toolTree->setObjectName(QLatin1String("toolTree"));
    toolTree->setDragEnabled(true);
    // Restricts drag and drop to moving rows within this tree.
    toolTree->setDragDropMode(QAbstractItemView::InternalMove);
    toolTree->header()->setVisible(false);
    toolTree->header()->setDefaultSectionSize(0);
    verticalLayout->addWidget(toolTree);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QLatin1String("horizontalLayout"));
    addButton = new QPushButton(form);
    addButton->setObjectName(QLatin1String("addButton"));
    horizontalLayout->addWidget(addButton);
    removeButton = new QPushButton(form);
    removeButton->setObjectName(QLatin1String("removeButton"));
    horizontalLayout->addWidget(removeButton);
    // The expanding spacer pushes the reset button to the right edge, away from add and remove.
    // The layout takes ownership of it.
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    revertButton = new QPushButton(form);
    revertButton->setObjectName(QLatin1String("revertButton"));
    horizontalLayout->addWidget(revertButton);
    verticalLayout->addLayout(horizontalLayout);
    horizontalLayout_2->addLayout(verticalLayout);

    infoWidget = new QWidget(form);
    infoWidget->setObjectName(QLatin1String("infoWidget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The tree side has a stretch of 0, so with 10 here the extra width of a wider window goes to
    // the form.
    policy.setHorizontalStretch(10);
    infoWidget->setSizePolicy(policy);
    formLayout = new QFormLayout(infoWidget);
    formLayout->setObjectName(QLatin1String("formLayout"));
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    const auto label = [this](const char *name) {
        auto l = new QLabel(infoWidget);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    descriptionLabel = label("descriptionLabel");
    description = new QLineEdit(infoWidget);
    description->setObjectName(QLatin1String("description"));
    formLayout->setWidget(0, QFormLayout::LabelRole, descriptionLabel);
    formLayout->setWidget(0, QFormLayout::FieldRole, description);
    executableLabel = label("executableLabel");
    executable = new Utils::PathChooser(infoWidget);
    executable->setObjectName(QLatin1String("executable"));
    executable->setExpectedKind(Utils::PathChooser::Kind(4));
    formLayout->setWidget(1, QFormLayout::LabelRole, executableLabel);
    formLayout->setWidget(1, QFormLayout::FieldRole, executable);
    argumentsLabel = label("argumentsLabel");
    arguments = new QLineEdit(infoWidget);
    arguments->setObjectName(QLatin1String("arguments"));
    formLayout->setWidget(2, QFormLayout::LabelRole, argumentsLabel);
    formLayout->setWidget(2, QFormLayout::FieldRole, arguments);
    workingDirectoryLabel = label("workingDirectoryLabel");
    workingDirectory = new Utils::PathChooser(infoWidget);
    workingDirectory->setObjectName(QLatin1String("workingDirectory"));
    workingDirectory->setExpectedKind(Utils::PathChooser::Kind(1));
    formLayout->setWidget(3, QFormLayout::LabelRole, workingDirectoryLabel);
    formLayout->setWidget(3, QFormLayout::FieldRole, workingDirectory);
    outputLabel = label("outputLabel");
    outputBehavior = new QComboBox(infoWidget);
    outputBehavior->setObjectName(QLatin1String("outputBehavior"));
    // Three empty rows reserve the indexes 0 to 2. retranslateUi() sets their texts with
    // setItemText(), which has no effect on a row that does not exist.
    outputBehavior->addItems({ QString(), QString(), QString() });
    formLayout->setWidget(4, QFormLayout::LabelRole, outputLabel);
    formLayout->setWidget(4, QFormLayout::FieldRole, outputBehavior);
    errorOutputLabel = label("errorOutputLabel");
    errorOutputBehavior = new QComboBox(infoWidget);
    errorOutputBehavior->setObjectName(QLatin1String("errorOutputBehavior"));
    errorOutputBehavior->addItems({ QString(), QString(), QString() });
    formLayout->setWidget(5, QFormLayout::LabelRole, errorOutputLabel);
    formLayout->setWidget(5, QFormLayout::FieldRole, errorOutputBehavior);
    modifiesDocumentCheckbox = new QCheckBox(infoWidget);
    modifiesDocumentCheckbox->setObjectName(QLatin1String("modifiesDocumentCheckbox"));
    // The check box carries its own text, so the label column of this row stays empty.
    formLayout->setWidget(6, QFormLayout::FieldRole, modifiesDocumentCheckbox);
    inputLabel = label("inputLabel");
    inputText = new QPlainTextEdit(infoWidget);
    inputText->setObjectName(QLatin1String("inputText"));
    inputText->setLineWrapMode(QPlainTextEdit::NoWrap);
    formLayout->setWidget(7, QFormLayout::LabelRole, inputLabel);
    formLayout->setWidget(7, QFormLayout::FieldRole, inputText);
    horizontalLayout_2->addWidget(infoWidget);

    retranslateUi(form);
}

void Ui::ExternalToolConfig::retranslateUi(QWidget *form)
{
    form->setWindowTitle(tr("Form"));
    addButton->setText(tr("Add"));
    addButton->setToolTip(tr("Add tool"));
    removeButton->setText(tr("Remove"));
    removeButton->setToolTip(tr("Remove tool"));
    revertButton->setText(tr("Reset"));
    revertButton->setToolTip(tr("Revert tool to default"));
    descriptionLabel->setText(tr("Description:"));
    executableLabel->setText(tr("Executable:"));
    argumentsLabel->setText(tr("Arguments:"));
    workingDirectoryLabel->setText(tr("Working directory:"));
    outputLabel->setText(tr("Output:"));
    outputLabel->setToolTip(
        tr("<html><head/><body>\n<p>What to do with the executable's standard "
           "output.\n<ul><li>Ignore: "
           "Do nothing with it</li><li>Show in pane: Show it in the general output "
           "pane</li><li>Replace "
           "selection: Replace the current selection in the current document with it</li></ul></p>"
           "</body></html>\n"));
    // The order is part of the data: updateItem() casts the row index to ExternalTool::OutputMode,
    // and showInfoForItem() casts it back. "Show in Pane" is row 1, so choosing it stores
    // OutputMode(1). Reordering the rows without the enumeration would change the meaning of the
    // choice.
    const char *behaviors[] = { "Ignore", "Show in Pane", "Replace Selection" };
    for (int i = 0; i < 3; ++i) {
        outputBehavior->setItemText(i, tr(behaviors[i]));
        errorOutputBehavior->setItemText(i, tr(behaviors[i]));
    }
    errorOutputLabel->setText(tr("Error output:"));
    errorOutputLabel->setToolTip(tr(
        "<html><head><body>\n<p >What to do with the executable's standard error output.</p>\n"
        "<ul><li>Ignore: Do nothing with it</li>\n<li>Show in pane: Show it in the general output "
        "pane</li>\n<li>Replace selection: Replace the current selection in the current document "
        "with it</li>\n</ul></body></html>"));
    inputLabel->setText(tr("Input:"));
    inputLabel->setToolTip(tr("Text to pass to the executable via standard input. Leave empty if "
                              "the executable should not receive any input."));
    modifiesDocumentCheckbox->setText(tr("Modifies current document"));
    modifiesDocumentCheckbox->setToolTip(tr(
        "If the tool modifies the current document, set this flag to ensure that the document is "
        "saved before running the tool and is reloaded after the tool finished."));
}

ExternalToolConfig::ExternalToolConfig(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ExternalToolConfig)
    , m_model(new ExternalToolModel(this))
{
    m_ui->setupUi(this);
    // The model has to be set before the selection model is connected, because setModel() gives
    // the view a new selection model.
    m_ui->toolTree->setModel(m_model);
    m_ui->toolTree->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(m_ui->toolTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &ExternalToolConfig::handleCurrentChanged);

    m_ui->executable->lineEdit()->setProperty(kVariableSupportProperty, true);
    m_ui->arguments->setProperty(kVariableSupportProperty, true);
    m_ui->workingDirectory->lineEdit()->setProperty(kVariableSupportProperty, true);
    m_ui->inputText->setProperty(kVariableSupportProperty, true);

    // The line edits report only finished edits, on Enter or loss of focus, so a tool is not
    // rewritten on each key press. A path picked by browsing arrives through its own signal.
    connect(m_ui->description, &QLineEdit::editingFinished, this,
        &ExternalToolConfig::updateCurrentItem);
    connect(m_ui->executable, &Utils::PathChooser::editingFinished, this,
        &ExternalToolConfig::updateCurrentItem);
    connect(m_ui->executable, &Utils::PathChooser::browsingFinished, this,
        &ExternalToolConfig::updateCurrentItem);
    connect(
        m_ui->arguments, &QLineEdit::editingFinished, this, &ExternalToolConfig::updateCurrentItem);
    connect(m_ui->workingDirectory, &Utils::PathChooser::editingFinished, this,
        &ExternalToolConfig::updateCurrentItem);
    connect(m_ui->workingDirectory, &Utils::PathChooser::browsingFinished, this,
        &ExternalToolConfig::updateCurrentItem);
    // activated() and the check box's clicked() are emitted for user actions only. Filling the
    // form with setCurrentIndex() or setChecked() therefore does not write it back.
    connect(m_ui->outputBehavior, QOverload<int>::of(&QComboBox::activated), this,
        &ExternalToolConfig::updateCurrentItem);
    connect(m_ui->errorOutputBehavior, QOverload<int>::of(&QComboBox::activated), this,
        &ExternalToolConfig::updateCurrentItem);
    connect(m_ui->modifiesDocumentCheckbox, &QCheckBox::clicked, this,
        &ExternalToolConfig::updateCurrentItem);
    // textChanged() is also emitted when the text is set by code, which is why showInfoForItem()
    // blocks the signals of this editor.
    connect(m_ui->inputText, &QPlainTextEdit::textChanged, this,
        &ExternalToolConfig::updateCurrentItem);

    connect(
        m_ui->revertButton, &QPushButton::clicked, this, &ExternalToolConfig::revertCurrentItem);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &ExternalToolConfig::removeTool);

    // With a menu set, a click on the button opens it, so the button itself needs no clicked()
    // connection.
    auto menu = new QMenu(m_ui->addButton);
    m_ui->addButton->setMenu(menu);
    auto addToolAction = new QAction(tr("Add Tool"), this);
    menu->addAction(addToolAction);
    connect(addToolAction, &QAction::triggered, this, &ExternalToolConfig::addTool);
    auto addCategoryAction = new QAction(tr("Add Category"), this);
    menu->addAction(addCategoryAction);
    connect(addCategoryAction, &QAction::triggered, this, &ExternalToolConfig::addCategory);

    // Starts without a current tool: the form is empty and disabled, and so are the remove and
    // reset buttons.
    showInfoForItem(QModelIndex());

    new VariableChooser(this);
}

ExternalToolConfig::~ExternalToolConfig()
{
    delete m_ui;
}

// Each tool is copied, so the lists given to the model hold none of the caller's pointers and
// editing a copy leaves the caller's tool as it was.
void ExternalToolConfig::setTools(const QMap<QString, QList<ExternalTool *>> &tools)
{
    QMap<QString, QList<ExternalTool *>> copies;
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        QList<ExternalTool *> list;
        for (const ExternalTool *tool : it.value())
            list.append(new ExternalTool(*tool));
        copies.insert(it.key(), list);
    }
    // The category with the empty name is present even when no tool uses it. An empty map thus
    // becomes one category with an empty list.
    if (!copies.contains(QString()))
        copies.insert(QString(), QList<ExternalTool *>());
    m_model->setTools(copies);
    // Rows of a newly filled model start collapsed in a tree view.
    m_ui->toolTree->expandAll();
}

// Text still being typed in a line edit is not included until the edit is finished or apply() is
// called.
QMap<QString, QList<ExternalTool *>> ExternalToolConfig::tools() const
{
    return m_model->tools();
}

// The form is written to the tool first, because updateButtons() compares the tool with its preset
// to decide whether reset is available.
void ExternalToolConfig::apply()
{
    const QModelIndex current = m_ui->toolTree->selectionModel()->currentIndex();
    updateItem(current);
    updateButtons(current);
}

// Joins the label texts as they are shown, so the keywords follow the translation. No separator is
// put between them.
QString ExternalToolConfig::searchKeywords() const
{
    return m_ui->descriptionLabel->text() + m_ui->executableLabel->text()
        + m_ui->argumentsLabel->text() + m_ui->workingDirectoryLabel->text()
        + m_ui->outputLabel->text() + m_ui->errorOutputLabel->text()
        + m_ui->modifiesDocumentCheckbox->text() + m_ui->inputLabel->text();
}

// The order matters: the form still shows the previous tool when this slot starts, so it is stored
// before showInfoForItem() overwrites the fields. In reverse order the new tool's values would be
// written into the previous one.
void ExternalToolConfig::handleCurrentChanged(const QModelIndex &now, const QModelIndex &previous)
{
    updateItem(previous);
    showInfoForItem(now);
}

// A tool without a preset can be removed but not reset. A tool with a preset cannot be removed,
// and can be reset only while it differs from that preset.
void ExternalToolConfig::updateButtons(const QModelIndex &index)
{
    const ExternalTool *tool = m_model->toolForIndex(index);
    if (!tool) {
        m_ui->removeButton->setEnabled(false);
        m_ui->revertButton->setEnabled(false);
        return;
    }
    if (!tool->preset()) {
        m_ui->removeButton->setEnabled(true);
        m_ui->revertButton->setEnabled(false);
    } else {
        m_ui->removeButton->setEnabled(false);
        m_ui->revertButton->setEnabled(*tool != *tool->preset());
    }
}

void ExternalToolConfig::updateCurrentItem()
{
    apply();
}

// Writes all form fields into the tool, whether or not they changed. An index without a tool is
// ignored, so the caller need not check what kind of row it has.
void ExternalToolConfig::updateItem(const QModelIndex &index)
{
    ExternalTool *tool = m_model->toolForIndex(index);
    if (!tool)
        return;
    tool->setDescription(m_ui->description->text());
    // The form edits only the first executable and keeps the others. With "a" and "b" in the list
    // and "c" in the field, the result is "c" and "b"; an empty list becomes just "c".
    QStringList executables = tool->executables();
    if (executables.isEmpty())
        executables.append(m_ui->executable->rawPath());
    else
        executables[0] = m_ui->executable->rawPath();
    tool->setExecutables(executables);
    tool->setArguments(m_ui->arguments->text());
    tool->setWorkingDirectory(m_ui->workingDirectory->rawPath());
    tool->setOutputMode(ExternalTool::OutputMode(m_ui->outputBehavior->currentIndex()));
    tool->setErrorMode(ExternalTool::OutputMode(m_ui->errorOutputBehavior->currentIndex()));
    tool->setModifiesDocument(m_ui->modifiesDocumentCheckbox->checkState() != Qt::Unchecked);
    tool->setInput(m_ui->inputText->toPlainText());
}

// Fills the form from the tool without writing anything back. It does not store the fields it
// replaces, so pending edits have to be stored beforehand if they are to be kept.
void ExternalToolConfig::showInfoForItem(const QModelIndex &index)
{
    updateButtons(index);
    const ExternalTool *tool = m_model->toolForIndex(index);
    if (!tool) {
        m_ui->description->setText(QString());
        m_ui->executable->setPath(QString());
        m_ui->arguments->setText(QString());
        m_ui->workingDirectory->setPath(QString());
        m_ui->inputText->blockSignals(true);
        m_ui->inputText->setPlainText(QString());
        m_ui->inputText->blockSignals(false);
        // Disabling the container disables all its fields at once. The combo boxes and the check
        // box keep their last values, which updateItem() does not read for an index without a
        // tool.
        m_ui->infoWidget->setEnabled(false);
        return;
    }
    m_ui->infoWidget->setEnabled(true);
    m_ui->description->setText(tool->description());
    m_ui->executable->setPath(
        tool->executables().isEmpty() ? QString() : tool->executables().first());
    m_ui->arguments->setText(tool->arguments());
    m_ui->workingDirectory->setPath(tool->workingDirectory());
    m_ui->outputBehavior->setCurrentIndex(int(tool->outputMode()));
    m_ui->errorOutputBehavior->setCurrentIndex(int(tool->errorMode()));
    m_ui->modifiesDocumentCheckbox->setChecked(tool->modifiesDocument());
    // Without the block, textChanged() would call updateCurrentItem() and write the form to the
    // current tool while it is only being filled.
    m_ui->inputText->blockSignals(true);
    m_ui->inputText->setPlainText(tool->input());
    m_ui->inputText->blockSignals(false);
    // setText() leaves the cursor at the end; moving it to the front shows the beginning of a long
    // text.
    m_ui->description->setCursorPosition(0);
    m_ui->arguments->setCursorPosition(0);
}

void ExternalToolConfig::revertCurrentItem()
{
    const QModelIndex index = m_ui->toolTree->selectionModel()->currentIndex();
    m_model->revertTool(index);
    // The form still holds the values from before the reset. Reloading it keeps the next
    // write-back from putting them into the tool again, and updates the buttons as well.
    showInfoForItem(index);
}

void ExternalToolConfig::addTool()
{
    QModelIndex currentIndex = m_ui->toolTree->selectionModel()->currentIndex();
    // Without a current row the first top-level row serves as the place to add the tool.
    if (!currentIndex.isValid())
        currentIndex = m_model->index(0, 0);
    const QModelIndex index = m_model->addTool(currentIndex);
    // The first call clears the selection and makes the new row current, which runs
    // handleCurrentChanged(): the previous tool is stored and the form filled for the new row. The
    // second call selects that row.
    m_ui->toolTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Clear);
    m_ui->toolTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
    // Opens the editor in the tree, so the new entry can be renamed at once.
    m_ui->toolTree->edit(index);
}

void ExternalToolConfig::removeTool()
{
    const QModelIndex currentIndex = m_ui->toolTree->selectionModel()->currentIndex();
    // The current index is cleared while the tool still exists. handleCurrentChanged() then stores
    // the form in it for the last time and empties the form, and no later write-back refers to the
    // removed row.
    m_ui->toolTree->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    m_model->removeTool(currentIndex);
}

void ExternalToolConfig::addCategory()
{
    // Unlike addTool(), this needs no current row as a starting point. The new row is then made
    // current, selected and opened for editing in the same order.
    const QModelIndex index = m_model->addCategory();
    m_ui->toolTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Clear);
    m_ui->toolTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
    m_ui->toolTree->edit(index);
}

} // namespace Internal
} // namespace Core
