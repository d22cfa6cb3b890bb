/*
 * Edits the value, type, offset range and priority of one magic header. The caller may fill the
 * form with setMagicData(), runs the dialog and reads the result with magicData() once it was
 * accepted. The OK button leads to validateAccept(), which keeps the dialog open while the value
 * cannot be used.
 */
#include "mimetypemagicdialog.h"
#include "ui_mimetypemagicdialog.h"

#include "magicbyterule.h"
#include "magicstringrule.h"

#include <QEvent>
#include <QMessageBox>

namespace Core {
namespace Internal {

MimeTypeMagicDialog::MimeTypeMagicDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::MimeTypeMagicDialog)
{
    m_ui->setupUi(this);
    setWindowTitle(tr("Add Magic Header"));
    // clicked() is emitted for the user's action, not for a state set in code.
    connect(m_ui->useRecommendedGroupBox, &QGroupBox::clicked, this,
        &MimeTypeMagicDialog::applyRecommended);
    connect(
        m_ui->buttonBox, &QDialogButtonBox::accepted, this, &MimeTypeMagicDialog::validateAccept);
    // Checking "Use Recommended" locks the range and priority to the recommended values.
    const QList<QWidget *> recommendedWidgets
        = { m_ui->startRangeLabel, m_ui->startRangeSpinBox, m_ui->endRangeLabel,
              m_ui->endRangeSpinBox, m_ui->priorityLabel, m_ui->prioritySpinBox, m_ui->noteLabel };
    for (QWidget *w : recommendedWidgets)
        connect(m_ui->useRecommendedGroupBox, &QGroupBox::clicked, w, &QWidget::setDisabled);
}

MimeTypeMagicDialog::~MimeTypeMagicDialog()
{
    delete m_ui;
}

// Any type other than the string rule's selects the byte button. The spin boxes clamp a number
// outside their range, so magicData() may then return another one than was set.
void MimeTypeMagicDialog::setMagicData(const MagicHeaderData &data)
{
    m_ui->valueLineEdit->setText(data.value);
    if (data.type == MagicStringRule::kMatchType)
        m_ui->stringRadioButton->setChecked(true);
    else
        m_ui->byteRadioButton->setChecked(true);
    m_ui->startRangeSpinBox->setValue(data.start);
    m_ui->endRangeSpinBox->setValue(data.end);
    m_ui->prioritySpinBox->setValue(data.priority);
}

MagicHeaderData MimeTypeMagicDialog::magicData() const
{
    MagicHeaderData data;
    data.value = m_ui->valueLineEdit->text();
    data.type = m_ui->stringRadioButton->isChecked() ? MagicStringRule::kMatchType
                                                     : MagicByteRule::kMatchType;
    data.start = m_ui->startRangeSpinBox->value();
    data.end = m_ui->endRangeSpinBox->value();
    data.priority = m_ui->prioritySpinBox->value();
    return data;
}

// Unchecking leaves the recommended values in place as a start for the user's own.
void MimeTypeMagicDialog::applyRecommended(bool checked)
{
    if (!checked)
        return;
    m_ui->startRangeSpinBox->setValue(0);
    m_ui->endRangeSpinBox->setValue(0);
    m_ui->prioritySpinBox->setValue(50);
}

// A string value just has to be non-empty; a byte value must also pass the check of MagicByteRule.
void MimeTypeMagicDialog::validateAccept()
{
    const QString value = m_ui->valueLineEdit->text();
    if (value.isEmpty()
        || (m_ui->byteRadioButton->isChecked() && !MagicByteRule::validateByteSequence(value))) {
        QMessageBox::critical(nullptr, tr("Error"), tr("Not a valid byte pattern."));
        return;
    }
    accept();
}

void MimeTypeMagicDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // The title is set in code, so it has to follow the form's new texts here.
        setWindowTitle(tr("Add Magic Header"));
    }
}

} // namespace Internal
} // namespace Core
