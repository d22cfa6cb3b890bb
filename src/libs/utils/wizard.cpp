#include "wizard.h"

namespace Utils {

WizardProgress::WizardProgress() = default;

WizardProgress::~WizardProgress()
{
    qDeleteAll(m_items);
}

WizardProgressItem *WizardProgress::addItem(int pageId, const QString &title)
{
    removeItem(pageId);
    auto item = new WizardProgressItem(pageId, title);
    m_items.append(item);
    return item;
}

void WizardProgress::removeItem(int pageId)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i)->pageId() == pageId) {
            delete m_items.takeAt(i);
            return;
        }
    }
}

WizardProgressItem *WizardProgress::item(int pageId) const
{
    for (WizardProgressItem *item : m_items) {
        if (item->pageId() == pageId)
            return item;
    }
    return nullptr;
}

QList<WizardProgressItem *> WizardProgress::items() const
{
    return m_items;
}

Wizard::Wizard(QWidget *parent, Qt::WindowFlags flags)
    : QWizard(parent, flags)
    , m_progress(new WizardProgress)
{
    connect(this, &QWizard::pageAdded, this, [this](int id) {
        QWizardPage *p = page(id);
        m_progress->addItem(id, p ? p->title() : QString());
    });
    connect(this, &QWizard::pageRemoved, this, [this](int id) { m_progress->removeItem(id); });
}

Wizard::~Wizard() = default;

WizardProgress *Wizard::wizardProgress() const
{
    return m_progress.get();
}

} // namespace Utils
