#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QListWidget;
QT_END_NAMESPACE

namespace Core {

class IWizard;

namespace Internal {

// Lets the user choose one wizard of a list.
class NewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewDialog(QWidget *parent);
    ~NewDialog() override;

    void populateWizards(const QList<IWizard *> &wizards);
    // Runs the dialog; the chosen wizard, or null.
    IWizard *chooseWizard();
    QString selectedPlatform() const;

private:
    QList<IWizard *> m_wizards;
    QListWidget *m_list;
};

} // namespace Internal
} // namespace Core
