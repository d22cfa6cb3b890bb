#pragma once

#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QSettings;
class QWidget;
QT_END_NAMESPACE

namespace Core {

class SettingsDatabase;

namespace Internal {

// Tells the user when the settings cannot be saved: once per session, naming the file and the
// reason, not once per failed write.
class SettingsWriteMonitor : public QObject
{
    Q_OBJECT

public:
    enum Mode {
        WhileRunning, // a box that does not block the window
        AtClose, // a box the user confirms before the window goes
        WithoutQuestions // only the error output: nobody may be there to answer
    };

    explicit SettingsWriteMonitor(QWidget *window);

    // Writes what the user settings hold to their file, then looks at both stores.
    void check(QSettings *settings, SettingsDatabase *database, Mode mode);
    bool hasReported() const { return m_reported; }

    static QString title();

private:
    QPointer<QWidget> m_window;
    bool m_reported = false;
};

} // namespace Internal
} // namespace Core
