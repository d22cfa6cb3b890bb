#pragma once

#include <QApplication>

// The application object; turns the desktop's requests to open a file (QFileOpenEvent) into a
// signal the core plugin is connected to.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

signals:
    void fileOpenRequest(const QString &fileName);

protected:
    bool event(QEvent *event) override;
};
