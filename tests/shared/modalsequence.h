#pragma once

// Answers a sequence of modal windows (message boxes, file dialogs) one after the other and
// records each window's title and, for message boxes, its text. Header-only.

#include "modaldialoganswerer.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace TestKit {

class ModalSequence
{
public:
    // Each window goes to the next handler; without handlers left, a message box gets its
    // escape button and any other dialog is rejected.
    ModalSequence() { arm(); }
    ~ModalSequence() { delete m_answerer; }

    ModalSequence &then(std::function<void(QWidget *)> handler)
    {
        m_handlers.append(handler);
        return *this;
    }
    // Clicks the message box button with that text (mnemonic marks ignored).
    ModalSequence &thenClick(const QString &buttonText)
    {
        return then([buttonText](QWidget *widget) { clickButton(widget, buttonText); });
    }
    // Types the name into a file dialog and accepts it.
    ModalSequence &thenChooseFile(const QString &fileName)
    {
        return then([fileName](QWidget *widget) {
            if (auto edit = widget->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(fileName);
            QMetaObject::invokeMethod(widget, "accept");
        });
    }
    ModalSequence &thenReject()
    {
        return then([](QWidget *widget) { QMetaObject::invokeMethod(widget, "reject"); });
    }

    static void clickButton(QWidget *widget, const QString &buttonText)
    {
        for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == buttonText) {
                button->click();
                return;
            }
        }
        qWarning("ModalSequence: no button \"%s\"", qPrintable(buttonText));
        QMetaObject::invokeMethod(widget, "reject");
    }

    QStringList titles;
    QStringList texts;

private:
    void arm()
    {
        if (m_answerer)
            m_answerer->deleteLater();
        m_answerer = new ModalDialogAnswerer(
            [this](QWidget *widget) {
                titles.append(widget->windowTitle());
                if (auto box = qobject_cast<QMessageBox *>(widget))
                    texts.append(box->text());
                else
                    texts.append(QString());
                // The next window may come up before this one has gone: a new answerer that
                // ignores this one watches from now on.
                arm();
                if (!m_handlers.isEmpty()) {
                    m_handlers.takeFirst()(widget);
                    return;
                }
                if (auto box = qobject_cast<QMessageBox *>(widget)) {
                    if (QAbstractButton *escape = box->escapeButton()) {
                        escape->click();
                        return;
                    }
                }
                QMetaObject::invokeMethod(widget, "reject");
            },
            60000);
    }

    QList<std::function<void(QWidget *)>> m_handlers;
    QPointer<ModalDialogAnswerer> m_answerer;
};

} // namespace TestKit
