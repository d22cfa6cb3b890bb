#pragma once

#include <QDialog>
#include <QString>

namespace Core {
namespace Internal {

namespace Ui {
class MimeTypeMagicDialog;
}

// One magic header as the "MIME Types" page and the magic header dialog exchange it.
struct MagicHeaderData
{
    QString value;
    QString type;
    int start = 0;
    int end = 0;
    int priority = 0;
};

// Takes one magic header from the user and refuses a value that cannot become a rule.
class MimeTypeMagicDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MimeTypeMagicDialog(QWidget *parent = nullptr);
    ~MimeTypeMagicDialog() override;

    void setMagicData(const MagicHeaderData &data);
    MagicHeaderData magicData() const;

private slots:
    void applyRecommended(bool checked);
    void validateAccept();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::MimeTypeMagicDialog *m_ui;
};

} // namespace Internal
} // namespace Core
