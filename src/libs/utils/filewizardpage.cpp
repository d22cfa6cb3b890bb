/*
 * Builds a form of a name field and a folder chooser, and re-evaluates completeness whenever
 * either changes. The values live in the two widgets; the page itself stores only the
 * capital-letter setting.
 */
#include "filewizardpage.h"

#include "pathchooser.h"

#include <QFormLayout>
#include <QLineEdit>

namespace Utils {

FileWizardPage::FileWizardPage(QWidget *parent)
    : QWizardPage(parent)
    , m_nameEdit(new QLineEdit(this))
    , m_pathChooser(new PathChooser(this))
{
    setTitle(tr("Location"));
    m_nameEdit->setObjectName(QLatin1String("nameLineEdit"));
    m_pathChooser->setObjectName(QLatin1String("pathChooser"));
    m_pathChooser->setExpectedKind(PathChooser::Directory);
    auto layout = new QFormLayout(this);
    layout->addRow(tr("&Name:"), m_nameEdit);
    layout->addRow(tr("&Path:"), m_pathChooser);
    // textEdited comes only from the user's typing, so the setText() in nameEdited() does not call
    // it again, and a name given to setFileName() keeps its case.
    connect(m_nameEdit, &QLineEdit::textEdited, this, &FileWizardPage::nameEdited);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    connect(m_pathChooser, &PathChooser::changed, this, &QWizardPage::completeChanged);
}

FileWizardPage::~FileWizardPage() = default;

QString FileWizardPage::fileName() const
{
    return m_nameEdit->text();
}

void FileWizardPage::setFileName(const QString &name)
{
    m_nameEdit->setText(name);
}

QString FileWizardPage::path() const
{
    return m_pathChooser->path();
}

void FileWizardPage::setPath(const QString &path)
{
    m_pathChooser->setPath(path);
}

void FileWizardPage::setForceFirstCapitalLetterForFileName(bool force)
{
    m_forceFirstCapital = force;
    // A name that is already in the field is adjusted at once.
    if (force)
        nameEdited(m_nameEdit->text());
}

bool FileWizardPage::isComplete() const
{
    return !m_nameEdit->text().isEmpty() && !m_pathChooser->path().isEmpty();
}

void FileWizardPage::nameEdited(const QString &text)
{
    if (!m_forceFirstCapital || text.isEmpty() || !text.at(0).isLower())
        return;
    // setText() moves the cursor to the end. Typing "m" before "ain" leaves it at 1; without the
    // restore it would jump to 4 in "Main".
    const int cursor = m_nameEdit->cursorPosition();
    m_nameEdit->setText(text.at(0).toUpper() + text.mid(1));
    m_nameEdit->setCursorPosition(cursor);
}

} // namespace Utils
