#pragma once

#include <utils/filename.h>

#include <QDialog>

namespace Android {
namespace Internal {

class AndroidCreateKeystoreCertificateForm;

// Creates a new keystore holding one RSA key with its self-signed certificate, by the JDK's
// keytool. The dialog is accepted only when keytool succeeded; the caller then reads the
// keystore path, the passwords and the alias. The passwords stay in this dialog's memory and
// reach keytool through its environment, never on its command line.
class AndroidCreateKeystoreCertificate : public QDialog
{
    Q_OBJECT

public:
    enum PasswordStatus { Invalid = 0, NoMatch = 1, Match = 2 };

    explicit AndroidCreateKeystoreCertificate(QWidget *parent = nullptr);
    ~AndroidCreateKeystoreCertificate() override;

    Utils::FileName keystorePath() const;
    QString keystorePassword() const;
    QString certificateAlias() const;
    QString certificatePassword() const;

    // keytool's -dname value for these fields: in each field, every character that the
    // distinguished-name syntax reserves (, + " \ < > ;, a leading # or blank, a trailing
    // blank) is escaped with a backslash, and the organizational unit and the state follow only
    // when they are not empty.
    static QString distinguishedName(const QString &commonName, const QString &organization,
        const QString &locality, const QString &country, const QString &organizationUnit,
        const QString &state);

public slots:
    int checkKeystorePassword();
    int checkCertificatePassword();

private slots:
    void on_keystoreShowPassCheckBox_stateChanged(int state);
    void on_certificateShowPassCheckBox_stateChanged(int state);
    void on_buttonBox_accepted();

private:
    AndroidCreateKeystoreCertificateForm *ui;
    Utils::FileName m_keystoreFilePath;
};

} // namespace Internal
} // namespace Android
