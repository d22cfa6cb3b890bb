#include "outputpane.h"

#include "imode.h"
#include "modemanager.h"
#include "outputpanemanager.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace Core {

OutputPanePlaceHolder *OutputPanePlaceHolder::m_current = nullptr;

OutputPanePlaceHolder::OutputPanePlaceHolder(IMode *mode, QSplitter *parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_splitter(parent)
{
    setVisible(false);
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
        &OutputPanePlaceHolder::currentModeChanged);
}

OutputPanePlaceHolder::~OutputPanePlaceHolder()
{
    if (m_current == this) {
        if (QWidget *om = Internal::OutputPaneManager::instance()) {
            om->setParent(nullptr);
            om->hide();
        }
        m_current = nullptr;
    }
}

OutputPanePlaceHolder *OutputPanePlaceHolder::getCurrent()
{
    return m_current;
}

bool OutputPanePlaceHolder::isCurrentVisible()
{
    return m_current && m_current->isVisible();
}

void OutputPanePlaceHolder::currentModeChanged(IMode *mode)
{
    QWidget *om = Internal::OutputPaneManager::instance();
    if (m_current == this) {
        m_current = nullptr;
        if (om) {
            om->setParent(nullptr);
            om->hide();
        }
    }
    if (m_mode != mode)
        return;
    m_current = this;
    if (om) {
        layout()->addWidget(om);
        om->show();
    }
}

bool OutputPanePlaceHolder::isMaximized() const
{
    return !m_nonMaximizedSizes.isEmpty();
}

void OutputPanePlaceHolder::maximizeOrMinimize(bool maximize)
{
    if (!m_splitter || maximize == isMaximized())
        return;
    const int idx = m_splitter->indexOf(this);
    if (idx < 0)
        return;
    if (maximize) {
        m_nonMaximizedSizes = m_splitter->sizes();
        QList<int> sizes = m_nonMaximizedSizes;
        int total = 0;
        for (int s : sizes)
            total += s;
        for (int i = 0; i < sizes.size(); ++i)
            sizes[i] = i == idx ? total : 0;
        m_splitter->setSizes(sizes);
    } else {
        m_splitter->setSizes(m_nonMaximizedSizes);
        m_nonMaximizedSizes.clear();
    }
}

void OutputPanePlaceHolder::unmaximize()
{
    maximizeOrMinimize(false);
}

} // namespace Core
