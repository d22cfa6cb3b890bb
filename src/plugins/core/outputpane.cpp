/*
 * Moves the one output pane manager into the placeholder of the mode that became current, and
 * sizes that placeholder within its splitter. All placeholders share one static pointer to the
 * current one, and a mode without a placeholder leaves it null. Maximizing stores the former size
 * for the way back. Without a splitter the sizing methods do nothing.
 */
#include "outputpane.h"

#include "imode.h"
#include "modemanager.h"
#include "outputpanemanager.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace Core {

class OutputPanePlaceHolderPrivate
{
public:
    OutputPanePlaceHolderPrivate(IMode *mode, QSplitter *parent)
        : m_mode(mode)
        , m_splitter(parent)
    {
    }

    IMode *m_mode;
    QSplitter *m_splitter;
    // Set when maximizing; 0 means there is no earlier size, and the size hint is used instead.
    int m_nonMaximizedSize = 0;
    static OutputPanePlaceHolder *m_current;
};

OutputPanePlaceHolder *OutputPanePlaceHolderPrivate::m_current = nullptr;

OutputPanePlaceHolder::OutputPanePlaceHolder(IMode *mode, QSplitter *parent)
    : QWidget(parent)
    , d(new OutputPanePlaceHolderPrivate(mode, parent))
{
    setVisible(false);
    setLayout(new QVBoxLayout);
    layout()->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(ModeManager::instance(), &ModeManager::currentModeChanged, this,
        &OutputPanePlaceHolder::currentModeChanged);
}

OutputPanePlaceHolder::~OutputPanePlaceHolder()
{
    if (OutputPanePlaceHolderPrivate::m_current == this) {
        // The output area outlives every mode: hand it back before our children go.
        if (QWidget *om = Internal::OutputPaneManager::instance()) {
            om->setParent(nullptr);
            om->hide();
        }
        OutputPanePlaceHolderPrivate::m_current = nullptr;
    }
    delete d;
}

OutputPanePlaceHolder *OutputPanePlaceHolder::getCurrent()
{
    return OutputPanePlaceHolderPrivate::m_current;
}

bool OutputPanePlaceHolder::isCurrentVisible()
{
    return OutputPanePlaceHolderPrivate::m_current
        && OutputPanePlaceHolderPrivate::m_current->isVisible();
}

void OutputPanePlaceHolder::currentModeChanged(IMode *mode)
{
    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    // Every placeholder gets this signal. If the new mode's one runs first, it has already taken
    // the pointer and the manager, so the old one skips the release.
    if (OutputPanePlaceHolderPrivate::m_current == this) {
        OutputPanePlaceHolderPrivate::m_current = nullptr;
        if (om) {
            om->setParent(nullptr);
            om->hide();
            om->syncCurrentPaneButton(false);
        }
    }
    if (d->m_mode != mode)
        return;
    OutputPanePlaceHolderPrivate::m_current = this;
    if (!om)
        return;
    layout()->addWidget(om);
    om->show();
    // Each mode keeps its output area open or closed as the user left it there.
    om->syncCurrentPaneButton(isVisible());
}

bool OutputPanePlaceHolder::isMaximized() const
{
    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    return om && om->isPaneMaximized();
}

void OutputPanePlaceHolder::unmaximize()
{
    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    if (om && om->isPaneMaximized())
        om->slotMinMax();
}

bool OutputPanePlaceHolder::canMaximizeOrMinimize() const
{
    return d->m_splitter != nullptr;
}

void OutputPanePlaceHolder::maximizeOrMinimize(bool maximize)
{
    if (!d->m_splitter)
        return;
    // The index is -1 when the placeholder is not a direct child of the splitter, for instance
    // wrapped in another widget.
    const int idx = d->m_splitter->indexOf(this);
    if (idx < 0)
        return;

    QList<int> sizes = d->m_splitter->sizes();
    const int others = sizes.count() - 1;

    if (maximize) {
        // Maximizing twice in a row would store the maximized size here, so calls have to
        // alternate.
        d->m_nonMaximizedSize = sizes[idx];
        int sum = 0;
        for (int s : qAsConst(sizes))
            sum += s;
        for (int i = 0; i < sizes.count(); ++i)
            sizes[i] = 32;
        // The others shrink to 32 each and this one takes the rest. Sizes 600, 200, 100 with the
        // placeholder in the middle become 32, 836, 32.
        sizes[idx] = sum - others * 32;
    } else {
        int target = d->m_nonMaximizedSize > 0 ? d->m_nonMaximizedSize : sizeHint().height();
        const int space = sizes[idx] - target;
        // The freed space is split evenly, not by the former sizes: 32, 836, 32 with a target of
        // 200 frees 636 and gives 350, 200, 350. The loop also raises this entry, which is then
        // overwritten. Without surplus the sizes stay.
        if (space > 0) {
            for (int i = 0; i < sizes.count(); ++i) {
                if (others > 0)
                    sizes[i] += space / others;
            }
            sizes[idx] = target;
        }
    }

    d->m_splitter->setSizes(sizes);
}

void OutputPanePlaceHolder::ensureSizeHintAsMinimum()
{
    if (!d->m_splitter)
        return;
    const int idx = d->m_splitter->indexOf(this);
    if (idx < 0)
        return;

    Internal::OutputPaneManager *om = Internal::OutputPaneManager::instance();
    if (!om)
        return;
    // The size is measured along the splitter's direction, as sizes() is.
    const int minimum = d->m_splitter->orientation() == Qt::Vertical ? om->sizeHint().height()
                                                                      : om->sizeHint().width();
    QList<int> sizes = d->m_splitter->sizes();
    if (sizes[idx] >= minimum)
        return;
    const int others = sizes.count() - 1;
    const int difference = minimum - sizes[idx];
    // The others give up equal parts: 400, 60, 300 with a minimum of 200 lacks 140, so each loses
    // 70, giving 330, 200, 230.
    for (int i = 0; i < sizes.count(); ++i) {
        if (others > 0)
            sizes[i] -= difference / others;
    }
    sizes[idx] = minimum;
    d->m_splitter->setSizes(sizes);
}

} // namespace Core
