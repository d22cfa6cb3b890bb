#pragma once

#include <QDialog>

namespace Core {
namespace Internal {

// "About Veltranix": the logo beside the version, the Qt version and word size of this build,
// when it was built, and the legal notice.
class VersionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VersionDialog(QWidget *parent);
    ~VersionDialog() override;
};

} // namespace Internal
} // namespace Core
