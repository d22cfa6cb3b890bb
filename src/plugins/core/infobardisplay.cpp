#include "infobardisplay.h"

#include "infobar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVariant>

#include <algorithm>

namespace Core {

static const char infoIdProperty[] = "infoId";

class InfoBarDisplayPrivate
{
public:
    QList<QWidget *> m_infoWidgets;
    QPointer<InfoBar> m_infoBar;
    QPointer<QBoxLayout> m_boxLayout;
    int m_boxIndex = 0;
};

InfoBarDisplay::InfoBarDisplay(QObject *parent)
    : QObject(parent)
    , d(new InfoBarDisplayPrivate)
{
}

InfoBarDisplay::~InfoBarDisplay()
{
    delete d;
}

void InfoBarDisplay::setTarget(QBoxLayout *layout, int index)
{
    d->m_boxLayout = layout;
    d->m_boxIndex = index;
}

void InfoBarDisplay::setInfoBar(InfoBar *infoBar)
{
    // The followed bar may have been destroyed: null then still removes its rows.
    if (infoBar && d->m_infoBar == infoBar)
        return;

    if (d->m_infoBar)
        d->m_infoBar->disconnect(this);
    d->m_infoBar = infoBar;
    if (infoBar) {
        connect(infoBar, &InfoBar::changed, this, &InfoBarDisplay::update);
        connect(infoBar, &QObject::destroyed, this, &InfoBarDisplay::infoBarDestroyed);
    }

    update();
}

void InfoBarDisplay::infoBarDestroyed()
{
    d->m_infoBar = nullptr;
    // The rows stay until the next update: the editor that showed them decides what comes next.
}

void InfoBarDisplay::widgetDestroyed()
{
    // A row went with its parent widget (or was deleted by someone else); forget just that one,
    // so the others are still cleaned up by the next rebuild.
    QObject *row = sender();
    if (!row) {
        d->m_infoWidgets.clear();
        return;
    }
    // Compared as QObject: the widget part of the row is already gone.
    d->m_infoWidgets.erase(std::remove_if(d->m_infoWidgets.begin(), d->m_infoWidgets.end(),
                               [row](QObject *w) { return w == row; }),
        d->m_infoWidgets.end());
}

void InfoBarDisplay::update()
{
    // The rebuild usually runs inside a row's own close button click, so the old rows must not
    // be deleted right away: they leave the layout now and go once control returns to the loop.
    for (QWidget *widget : qAsConst(d->m_infoWidgets)) {
        widget->disconnect(this);
        const QList<QObject *> children = widget->findChildren<QObject *>();
        for (QObject *child : children)
            child->disconnect(this);
        if (d->m_boxLayout)
            d->m_boxLayout->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    d->m_infoWidgets.clear();

    if (!d->m_infoBar || !d->m_boxLayout)
        return;

    const QList<InfoBarEntry> entries = d->m_infoBar->entries();
    for (const InfoBarEntry &info : entries) {
        auto infoWidget = new QFrame;

        QPalette pal = infoWidget->palette();
        pal.setBrush(QPalette::Window, QColor(255, 255, 225));
        pal.setBrush(QPalette::WindowText, Qt::black);
        infoWidget->setPalette(pal);
        infoWidget->setFrameStyle(QFrame::Panel | QFrame::Raised);
        infoWidget->setLineWidth(1);
        infoWidget->setAutoFillBackground(true);

        auto hbox = new QHBoxLayout(infoWidget);
        hbox->setContentsMargins(2, 2, 2, 2);

        auto infoWidgetLabel = new QLabel(info.infoText);
        infoWidgetLabel->setWordWrap(true);
        hbox->addWidget(infoWidgetLabel);

        if (!info.buttonText.isEmpty()) {
            auto infoWidgetButton = new QToolButton;
            infoWidgetButton->setText(info.buttonText);
            if (info.object && !info.buttonPressMember.isEmpty())
                connect(infoWidgetButton, SIGNAL(clicked()), info.object,
                    info.buttonPressMember.constData());
            hbox->addWidget(infoWidgetButton);
        }

        auto infoWidgetCloseButton = new QToolButton;
        infoWidgetCloseButton->setProperty(infoIdProperty, info.id);
        // The receiver's slot runs first, while the entry still exists.
        if (info.cancelObject && !info.cancelButtonPressMember.isEmpty())
            connect(infoWidgetCloseButton, SIGNAL(clicked()), info.cancelObject,
                info.cancelButtonPressMember.constData());
        connect(infoWidgetCloseButton, &QAbstractButton::clicked, this,
            &InfoBarDisplay::cancelButtonClicked);

        if (info.cancelButtonText.isEmpty()) {
            infoWidgetCloseButton->setAutoRaise(true);
            infoWidgetCloseButton->setIcon(QIcon(QLatin1String(":/core/images/clear.png")));
            infoWidgetCloseButton->setToolTip(tr("Close"));
        } else {
            infoWidgetCloseButton->setText(info.cancelButtonText);
        }

        hbox->addWidget(infoWidgetCloseButton);

        connect(infoWidget, &QObject::destroyed, this, &InfoBarDisplay::widgetDestroyed);
        d->m_boxLayout->insertWidget(d->m_boxIndex, infoWidget);
        d->m_infoWidgets << infoWidget;
    }
}

void InfoBarDisplay::cancelButtonClicked()
{
    if (!d->m_infoBar)
        return;
    QObject *button = sender();
    if (!button)
        return;
    d->m_infoBar->removeInfo(button->property(infoIdProperty).toString());
}

} // namespace Core
