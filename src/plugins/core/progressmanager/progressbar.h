#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace Core {
namespace Internal {

// The painted body of a task widget: a separator, the title, a framed fill whose colour tells
// running, finished and failed apart, and a cancel button that fades in under the mouse.
class ProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(float cancelButtonFader READ cancelButtonFader WRITE setCancelButtonFader)

public:
    explicit ProgressBar(QWidget *parent = nullptr);
    ~ProgressBar() override;

    QString title() const;
    void setTitle(const QString &title);
    void setError(bool error);
    bool hasError() const;
    void setFinished(bool finished);
    bool isFinished() const { return m_finished; }
    void reset();
    void setRange(int minimum, int maximum);
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

    float cancelButtonFader() const { return m_cancelButtonFader; }
    void setCancelButtonFader(float value);

    bool event(QEvent *e) override;
    QSize sizeHint() const override;

    // The area that answers a press with clicked(), in widget coordinates.
    QRect cancelButtonClickArea() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont barFont() const;
    void animateCancelButtonFader(float endValue, int duration);

    QImage m_frame;
    QString m_title;
    bool m_error = false;
    int m_progressHeight = 13;
    int m_minimum = 1;
    int m_maximum = 100;
    int m_value = 1;
    float m_cancelButtonFader = 0.0f;
    bool m_finished = false;
};

} // namespace Internal
} // namespace Core
