#pragma once

#include "utils_global.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace Utils {

// A line edit for a path with a "Browse..." button that picks one in a file dialog.
class UTILS_EXPORT PathChooser : public QWidget
{
    Q_OBJECT

public:
    enum Kind {
        ExistingDirectory = 0,
        Directory = 1,
        File = 2,
        SaveFile = 3,
        ExistingCommand = 4,
        Command = 5,
        Any = 6
    };

    explicit PathChooser(QWidget *parent = nullptr);
    ~PathChooser() override;

    void setExpectedKind(Kind kind) { m_kind = kind; }
    Kind expectedKind() const { return m_kind; }

    // The text as typed; path() is the same with native separators turned into '/'.
    QString rawPath() const;
    QString path() const;
    void setPath(const QString &path);

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPushButton *browseButton() const { return m_browseButton; }

signals:
    void editingFinished();
    void browsingFinished();
    void changed(const QString &text);

private:
    void browse();

    QLineEdit *m_lineEdit;
    QPushButton *m_browseButton;
    Kind m_kind = Any;
};

} // namespace Utils
