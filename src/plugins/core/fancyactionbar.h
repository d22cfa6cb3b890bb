#pragma once

#include <QToolButton>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// A large button in the mode bar's action area. Titled actions (dynamic property
// "titledAction") also show a "heading" above and a "subtitle" below the icon.
class FancyToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    explicit FancyToolButton(QWidget *parent = nullptr);

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *e) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    float fader() const { return m_fader; }
    void setFader(float value)
    {
        m_fader = value;
        update();
    }

    void forceVisible(bool visible);

    // The two lines a subtitle is shown on, for the given available width in the bold
    // sidebar font; line 2 is empty when the text fits on one line.
    static QStringList splitSubtitle(const QString &text, const QFontMetricsF &fm, qreal width);

public slots:
    void actionChanged();

private:
    float m_fader = 0;
    bool m_hasForceVisible = false;
};

class FancyActionBar : public QWidget
{
    Q_OBJECT

public:
    explicit FancyActionBar(QWidget *parent = nullptr);

    void paintEvent(QPaintEvent *event) override;
    void insertAction(int index, QAction *action);
    void addProjectSelector(QAction *action);
    QLayout *actionsLayout() const;
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout *m_actionsLayout;
};

} // namespace Internal
} // namespace Core
