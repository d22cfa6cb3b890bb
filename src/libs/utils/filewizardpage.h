#pragma once

#include "utils_global.h"

#include <QWizardPage>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace Utils {

class PathChooser;

// The page of a file wizard that asks for a file name and a folder; complete when both are
// given.
class UTILS_EXPORT FileWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit FileWizardPage(QWidget *parent = nullptr);
    ~FileWizardPage() override;

    QString fileName() const;
    void setFileName(const QString &name);
    QString path() const;
    void setPath(const QString &path);

    void setForceFirstCapitalLetterForFileName(bool force);
    bool forceFirstCapitalLetterForFileName() const { return m_forceFirstCapital; }

    bool isComplete() const override;

private:
    void nameEdited(const QString &text);

    QLineEdit *m_nameEdit;
    PathChooser *m_pathChooser;
    bool m_forceFirstCapital = false;
};

} // namespace Utils
