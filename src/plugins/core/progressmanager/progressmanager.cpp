#include "progressmanager_p.h"

#include "../icore.h"

#include <QVBoxLayout>
#include <QWidget>

namespace Core {

static ProgressManager *m_instance = nullptr;

ProgressManager *ProgressManager::instance()
{
    return m_instance;
}

ProgressManager::ProgressManager()
{
    m_instance = this;
}

ProgressManager::~ProgressManager()
{
    m_instance = nullptr;
}

namespace Internal {

ProgressManagerPrivate::ProgressManagerPrivate(QObject *parent)
    : m_progressView(new QWidget)
{
    setParent(parent);
    m_progressView->setObjectName(QLatin1String("ProgressView"));
    auto layout = new QVBoxLayout(m_progressView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(ICore::instance(), &ICore::coreAboutToClose, this,
        &ProgressManagerPrivate::cancelAllRunningTasks);
}

ProgressManagerPrivate::~ProgressManagerPrivate()
{
    if (m_progressView && !m_progressView->parent())
        delete m_progressView;
}

void ProgressManagerPrivate::initPlatformProgress() { }

QWidget *ProgressManagerPrivate::progressWidget()
{
    return m_progressView;
}

void ProgressManagerPrivate::cancelTasks(const QString &type)
{
    Q_UNUSED(type)
}

void ProgressManagerPrivate::cancelAllRunningTasks() { }

} // namespace Internal
} // namespace Core
