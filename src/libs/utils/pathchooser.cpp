/*
 * Joins a line edit and a browse button into one widget whose path is held nowhere but in the
 * edit's text. That text is shown with native separators, while path() returns it with '/'. Typed
 * and picked paths both go through the edit, so changed() reports either.
 */
#include "pathchooser.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Utils {

PathChooser::PathChooser(QWidget *parent)
    : QWidget(parent)
    , m_lineEdit(new QLineEdit(this))
    , m_browseButton(new QPushButton(tr("Browse..."), this))
{
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_browseButton);
    setFocusProxy(m_lineEdit);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &PathChooser::editingFinished);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &PathChooser::changed);
    connect(m_browseButton, &QPushButton::clicked, this, &PathChooser::browse);
}

PathChooser::~PathChooser() = default;

QString PathChooser::rawPath() const
{
    return m_lineEdit->text();
}

QString PathChooser::path() const
{
    return QDir::fromNativeSeparators(m_lineEdit->text());
}

void PathChooser::setPath(const QString &path)
{
    m_lineEdit->setText(QDir::toNativeSeparators(path));
}

void PathChooser::browse()
{
    // For /home/a/b.txt the file dialogs start in /home/a, while the directory dialog is given the
    // whole path.
    const QString start = QFileInfo(path()).absolutePath();
    QString chosen;
    switch (m_kind) {
    case ExistingDirectory:
    case Directory:
        chosen = QFileDialog::getExistingDirectory(this, tr("Choose Directory"), path());
        break;
    case SaveFile:
        chosen = QFileDialog::getSaveFileName(this, tr("Choose File"), start);
        break;
    case ExistingCommand:
    case Command:
        chosen = QFileDialog::getOpenFileName(this, tr("Choose Executable"), start);
        break;
    case File:
    case Any:
        chosen = QFileDialog::getOpenFileName(this, tr("Choose File"), start);
        break;
    }
    // A cancelled dialog returns an empty string, which must not wipe the current text.
    // browsingFinished() is emitted even then, so it is no proof of a new path.
    if (!chosen.isEmpty())
        setPath(chosen);
    emit browsingFinished();
}

} // namespace Utils
