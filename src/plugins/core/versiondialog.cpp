/*
 * Assembles an about box entirely in the constructor: a rich-text description filled from
 * build-time values, a logo and a Close button share one grid layout. Nothing changes after
 * construction. Closing runs from the button box's rejected() signal to the dialog's reject(), so
 * the dialog ends with the result Rejected.
 */
#include "versiondialog.h"

#include "coreconstants.h"

#include <utils/qtcassert.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

namespace Core {
namespace Internal {

static const char companyName[] = "The Veltranix Project";

VersionDialog::VersionDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowIcon(QIcon(QLatin1String(Constants::ICON_LOGO_128)));
    setWindowTitle(tr("About Veltranix"));
    // Masks out one bit and keeps the other window flags, so only the context help button leaves
    // the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto layout = new QGridLayout(this);
    // The dialog takes the size its content asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // __DATE__ reads "Mmm dd yyyy"; the year ends it.
    const QString buildDate = QLatin1String(__DATE__);
    // The last four characters are the year: "Mar  7 2021" gives "2021".
    const QString buildYear = buildDate.right(4);

    // All placeholders are filled in one pass, so a '%' inside a value stays as it is.
    const QString description
        = tr("<h3>Veltranix %1 %8</h3>"
             "Based on Qt %2 (%3 bit)<br/>"
             "<br/>"
             "Built on %4 at %5<br />"
             "<br/>"
             "%9<br/>"
             "Copyright 2008-%6 %7. All rights reserved.<br/>"
             "<br/>"
             "The program is provided AS IS with NO WARRANTY OF ANY KIND, "
             "INCLUDING THE WARRANTY OF DESIGN, MERCHANTABILITY AND FITNESS FOR A "
             "PARTICULAR PURPOSE.<br/>")
              .arg(QLatin1String(Constants::IDE_VERSION_LONG), QLatin1String(QT_VERSION_STR),
                  QString::number(QSysInfo::WordSize), buildDate, QLatin1String(__TIME__),
                  buildYear, QLatin1String(companyName), QString(), QString());

    auto copyrightLabel = new QLabel(description);
    copyrightLabel->setObjectName(QLatin1String("description"));
    copyrightLabel->setWordWrap(true);
    // Without this a clicked link would only emit linkActivated() and open nothing.
    copyrightLabel->setOpenExternalLinks(true);
    copyrightLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *closeButton = buttonBox->button(QDialogButtonBox::Close);
    QTC_CHECK(closeButton);
    if (closeButton)
        buttonBox->addButton(closeButton, QDialogButtonBox::RejectRole);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto logoLabel = new QLabel;
    logoLabel->setObjectName(QLatin1String("logo"));
    logoLabel->setPixmap(QPixmap(QLatin1String(Constants::ICON_LOGO_128)));

    // The text spans rows 0 to 3 and columns 1 to 4 beside the logo, and the buttons take row 4
    // across all five columns. Adding the widgets to the installed layout also makes the dialog
    // their parent and owner.
    layout->addWidget(logoLabel, 0, 0, 1, 1);
    layout->addWidget(copyrightLabel, 0, 1, 4, 4);
    layout->addWidget(buttonBox, 4, 0, 1, 5);
}

VersionDialog::~VersionDialog() = default;

} // namespace Internal
} // namespace Core
