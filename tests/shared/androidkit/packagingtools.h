#pragma once

#include <QByteArray>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace TestKit {

// Runs a real tool to its end (at most a minute); its exit code, or -1 when it did not start,
// finish or exit normally. Output and errors come together.
inline int runTool(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
    QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Makes a JKS keystore with one RSA certificate per alias ("CN=<alias>, O=Demo") through the
// JDK's keytool, the passwords handed over in its environment. The key passwords may differ
// from the store's, which only the JKS format allows. True when every certificate was made.
inline bool makeKeystore(const QString &keytool, const QString &keystore,
    const QString &storePassword, const QString &keyPassword, const QStringList &aliases,
    QByteArray *output = nullptr)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String("STOREPASS"), storePassword);
    environment.insert(QLatin1String("KEYPASS"), keyPassword);
    for (const QString &alias : aliases) {
        const int exitCode = runTool(keytool,
            { QLatin1String("-genkeypair"), QLatin1String("-storetype"), QLatin1String("JKS"),
                QLatin1String("-keystore"), keystore, QLatin1String("-storepass:env"),
                QLatin1String("STOREPASS"), QLatin1String("-keypass:env"), QLatin1String("KEYPASS"),
                QLatin1String("-alias"), alias, QLatin1String("-keyalg"), QLatin1String("RSA"),
                QLatin1String("-keysize"), QLatin1String("2048"), QLatin1String("-validity"),
                QLatin1String("10000"), QLatin1String("-dname"),
                QLatin1String("CN=") + alias + QLatin1String(", O=Demo") },
            environment, output);
        if (exitCode != 0)
            return false;
    }
    return true;
}

// Answers a text input dialog with a text, or cancels it (a null text). Records what it saw as
// "title|label|hidden" (or "|shown" for an input that echoes what is typed).
inline std::function<void(QWidget *)> answerPassword(const QString &text, QString *seen)
{
    return [text, seen](QWidget *widget) {
        auto dialog = qobject_cast<QInputDialog *>(widget);
        if (!dialog)
            return;
        *seen = dialog->windowTitle() + QLatin1Char('|') + dialog->labelText()
            + (dialog->textEchoMode() == QLineEdit::Password ? QLatin1String("|hidden")
                                                             : QLatin1String("|shown"));
        if (text.isNull()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(text);
        dialog->accept();
    };
}

} // namespace TestKit
