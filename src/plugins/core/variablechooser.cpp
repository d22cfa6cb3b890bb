#include "variablechooser.h"

#include "variablemanager.h"

#include <utils/iconbutton.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace Core {

namespace Internal {

struct VariableChooserForm
{
    QVBoxLayout *verticalLayout = nullptr;
    QListWidget *variableList = nullptr;
    QLabel *variableDescription = nullptr;

    void setupUi(QWidget *widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QLatin1String("Core__Internal__VariableChooser"));
        widget->resize(218, 321);
        verticalLayout = new QVBoxLayout(widget);
        verticalLayout->setObjectName(QLatin1String("verticalLayout"));
        verticalLayout->setContentsMargins(3, 3, 3, 12);
        variableList = new QListWidget(widget);
        variableList->setObjectName(QLatin1String("variableList"));
        verticalLayout->addWidget(variableList);
        variableDescription = new QLabel(widget);
        variableDescription->setObjectName(QLatin1String("variableDescription"));
        variableDescription->setMinimumSize(QSize(0, 60));
        variableDescription->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        variableDescription->setWordWrap(true);
        verticalLayout->addWidget(variableDescription);
        widget->setWindowTitle(
            QCoreApplication::translate("Core::Internal::VariableChooser", "Variables"));
        variableDescription->setText(QCoreApplication::translate(
            "Core::Internal::VariableChooser", "Select a variable to insert."));
    }
};

} // namespace Internal

namespace {
const char kVariableSupportProperty[] = "Veltranix.VariableSupport";
} // namespace

VariableChooser::VariableChooser(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Internal::VariableChooserForm)
{
    m_ui->setupUi(this);
    m_defaultDescription = m_ui->variableDescription->text();
    m_ui->variableList->setAttribute(Qt::WA_MacSmallSize);
    m_ui->variableList->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_ui->variableDescription->setAttribute(Qt::WA_MacSmallSize);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_ui->variableList);

    if (VariableManager *manager = VariableManager::instance()) {
        // C strings are UTF-8 in Qt 5; a name ends at its first zero byte.
        for (const QByteArray &variable : manager->variables())
            m_ui->variableList->addItem(QString::fromUtf8(variable.constData()));
    }

    connect(m_ui->variableList, &QListWidget::currentTextChanged, this,
        &VariableChooser::updateDescription);
    connect(m_ui->variableList, &QListWidget::itemActivated, this,
        &VariableChooser::handleItemActivated);
    connect(qApp, &QApplication::focusChanged, this, &VariableChooser::updateCurrentEditor);
    updateCurrentEditor(nullptr, QApplication::focusWidget());
}

VariableChooser::~VariableChooser()
{
    delete m_iconButton;
    delete m_ui;
}

void VariableChooser::updateDescription(const QString &variable)
{
    if (variable.isNull()) {
        m_ui->variableDescription->setText(m_defaultDescription);
        return;
    }
    VariableManager *manager = VariableManager::instance();
    m_ui->variableDescription->setText(
        manager ? manager->variableDescription(variable.toUtf8()) : QString());
}

void VariableChooser::updateCurrentEditor(QWidget *old, QWidget *widget)
{
    Q_UNUSED(old)
    if (!widget)
        return;
    bool handle = false;
    for (QWidget *parent = widget; parent; parent = parent->parentWidget()) {
        if (parent == this)
            return;
        if (parent == parentWidget()) {
            handle = true;
            break;
        }
    }
    if (!handle)
        return;

    QLineEdit *previousLineEdit = m_lineEdit;
    m_lineEdit = nullptr;
    m_textEdit = nullptr;
    m_plainTextEdit = nullptr;
    const bool supportsVariables = widget->property(kVariableSupportProperty).toBool();
    if (auto lineEdit = qobject_cast<QLineEdit *>(widget))
        m_lineEdit = supportsVariables ? lineEdit : nullptr;
    else if (auto textEdit = qobject_cast<QTextEdit *>(widget))
        m_textEdit = supportsVariables ? textEdit : nullptr;
    else if (auto plainTextEdit = qobject_cast<QPlainTextEdit *>(widget))
        m_plainTextEdit = supportsVariables ? plainTextEdit : nullptr;
    if (!m_lineEdit && !m_textEdit && !m_plainTextEdit)
        hide();

    if (m_lineEdit == previousLineEdit)
        return;
    if (previousLineEdit)
        previousLineEdit->setTextMargins(0, 0, 0, 0);
    if (m_iconButton) {
        m_iconButton->hide();
        m_iconButton->setParent(nullptr);
    }
    if (!m_lineEdit)
        return;
    if (!m_iconButton)
        createIconButton();
    int margin = m_iconButton->pixmap().width() + 8;
    if (style()->inherits("OxygenStyle"))
        margin = qMax(24, margin);
    m_lineEdit->setTextMargins(0, 0, margin, 0);
    m_iconButton->setParent(m_lineEdit);
    m_iconButton->setGeometry(
        m_lineEdit->rect().adjusted(m_lineEdit->width() - (margin + 4), 0, 0, 0));
    m_iconButton->show();
}

void VariableChooser::createIconButton()
{
    m_iconButton = new Utils::IconButton;
    m_iconButton->setPixmap(QPixmap(QLatin1String(":/core/images/replace.png")));
    m_iconButton->setToolTip(
        QCoreApplication::translate("Core::Internal::VariableChooser", "Insert variable"));
    m_iconButton->hide();
    connect(m_iconButton, &QAbstractButton::clicked, this, &VariableChooser::updatePositionAndShow);
}

void VariableChooser::updatePositionAndShow()
{
    if (parentWidget()) {
        const QPoint parentCenter = parentWidget()->mapToGlobal(parentWidget()->rect().center());
        move(parentCenter.x() - width() / 2, parentCenter.y() - height() / 2);
    }
    show();
    raise();
    activateWindow();
}

void VariableChooser::handleItemActivated(QListWidgetItem *item)
{
    if (item)
        insertVariable(item->text());
}

void VariableChooser::insertVariable(const QString &variable)
{
    const QString text = QLatin1String("%{") + variable + QLatin1Char('}');
    if (m_lineEdit) {
        m_lineEdit->insert(text);
        m_lineEdit->activateWindow();
    } else if (m_textEdit) {
        m_textEdit->insertPlainText(text);
        m_textEdit->activateWindow();
    } else if (m_plainTextEdit) {
        m_plainTextEdit->insertPlainText(text);
        m_plainTextEdit->activateWindow();
    }
}

void VariableChooser::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

} // namespace Core
