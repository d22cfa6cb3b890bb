#pragma once

#include "utils_global.h"

#include <QString>
#include <QWizard>

#include <memory>

namespace Utils {

class WizardProgress;

// One step of a wizard's progress list, shown under its title.
class UTILS_EXPORT WizardProgressItem
{
public:
    explicit WizardProgressItem(int pageId, const QString &title)
        : m_pageId(pageId)
        , m_title(title)
    {
    }

    int pageId() const { return m_pageId; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

private:
    int m_pageId;
    QString m_title;
};

// The steps of a wizard, one per page, in the order the pages were added.
class UTILS_EXPORT WizardProgress
{
public:
    WizardProgress();
    ~WizardProgress();

    WizardProgressItem *addItem(int pageId, const QString &title);
    void removeItem(int pageId);
    // The step of that page, or null.
    WizardProgressItem *item(int pageId) const;
    QList<WizardProgressItem *> items() const;

private:
    Q_DISABLE_COPY(WizardProgress)
    QList<WizardProgressItem *> m_items;
};

// A wizard that keeps a progress list of its pages: each page added gets a step titled like
// the page, which callers may retitle.
class UTILS_EXPORT Wizard : public QWizard
{
    Q_OBJECT

public:
    explicit Wizard(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Wizard() override;

    WizardProgress *wizardProgress() const;

private:
    std::unique_ptr<WizardProgress> m_progress;
};

} // namespace Utils
