/*
 * Implements a tool chain around one compiler path and one target ABI, both held in a private
 * object that each instance owns. The setters call toolChainUpdated() only when the value differs,
 * while fromMap() fills the fields directly. Saving, restoring, comparing and copying let the
 * ToolChain base handle its share first and then add these two fields.
 */
#include "gcctoolchain.h"

#include "toolchainconfigwidget.h"

#include <utils/environment.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace Buildora {

// Keys of the saved map, shared by toMap() and fromMap(); a changed key makes values saved under
// the old one read as empty.
static const char compilerCommandKey[] = "Buildora.GccToolChain.Path";
static const char targetAbiKey[] = "Buildora.GccToolChain.TargetAbi";
static const char gccTypeId[] = "Buildora.ToolChain.Gcc";

class GccToolChainPrivate
{
public:
    Utils::FileName compilerCommand;
    Abi targetAbi;
};

namespace {

// Shows the compiler path as it was when the widget was made. Nothing can be edited, so it is
// never dirty and has nothing to apply or discard.
class GccToolChainConfigWidget : public ToolChainConfigWidget
{
public:
    explicit GccToolChainConfigWidget(GccToolChain *toolChain)
        : ToolChainConfigWidget(toolChain)
    {
        auto layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(toolChain->compilerCommand().toUserOutput()));
    }
    void apply() override { }
    void discard() override { }
    bool isDirty() const override { return false; }
};

} // namespace

GccToolChain::GccToolChain(bool autoDetected)
    : GccToolChain(QLatin1String(gccTypeId), autoDetected)
{
}

GccToolChain::GccToolChain(const QString &typeId, bool autoDetected)
    : ToolChain(typeId, autoDetected)
    , d(new GccToolChainPrivate)
{
}

// Duplicates the private data, because each destructor deletes its own object.
GccToolChain::GccToolChain(const GccToolChain &other)
    : ToolChain(other)
    , d(new GccToolChainPrivate(*other.d))
{
}

GccToolChain::~GccToolChain()
{
    delete d;
}

QString GccToolChain::type() const
{
    return QLatin1String("gcc");
}

QString GccToolChain::kindDisplayName() const
{
    return QCoreApplication::translate("Buildora::GccToolChain", "GCC");
}

Abi GccToolChain::targetAbi() const
{
    return d->targetAbi;
}

void GccToolChain::setTargetAbi(const Abi &abi)
{
    if (d->targetAbi == abi)
        return;
    d->targetAbi = abi;
    toolChainUpdated();
}

QList<Abi> GccToolChain::offeredAbis() const
{
    // An invalid ABI gives an empty list, not a list with an invalid entry.
    return d->targetAbi.isValid() ? QList<Abi>({ d->targetAbi }) : QList<Abi>();
}

bool GccToolChain::isValid() const
{
    const QFileInfo compiler = d->compilerCommand.toFileInfo();
    // The file system is consulted again on each call, so the answer can change without any setter
    // being called.
    return !d->compilerCommand.isEmpty() && compiler.isFile() && compiler.isExecutable();
}

void GccToolChain::addToEnvironment(Utils::Environment &environment) const
{
    // A compiler at /opt/gcc/bin/gcc puts /opt/gcc/bin on the path; an empty command leaves the
    // environment untouched.
    if (!d->compilerCommand.isEmpty())
        environment.prependOrSetPath(d->compilerCommand.toFileInfo().absolutePath());
}

QString GccToolChain::makeCommand() const
{
    return QLatin1String("make");
}

Utils::FileName GccToolChain::compilerCommand() const
{
    return d->compilerCommand;
}

void GccToolChain::setCompilerCommand(const Utils::FileName &command)
{
    if (d->compilerCommand == command)
        return;
    d->compilerCommand = command;
    toolChainUpdated();
}

bool GccToolChain::operator==(const ToolChain &other) const
{
    if (!ToolChain::operator==(other))
        return false;
    // The cast gives null for a tool chain of another class, which then compares as unequal.
    auto gcc = dynamic_cast<const GccToolChain *>(&other);
    return gcc && gcc->d->compilerCommand == d->compilerCommand
        && gcc->d->targetAbi == d->targetAbi;
}

ToolChainConfigWidget *GccToolChain::configurationWidget()
{
    return new GccToolChainConfigWidget(this);
}

ToolChain *GccToolChain::clone() const
{
    return new GccToolChain(*this);
}

QVariantMap GccToolChain::toMap() const
{
    QVariantMap data = ToolChain::toMap();
    data.insert(QLatin1String(compilerCommandKey), d->compilerCommand.toString());
    data.insert(QLatin1String(targetAbiKey), d->targetAbi.toString());
    return data;
}

bool GccToolChain::fromMap(const QVariantMap &data)
{
    // Returning here leaves the compiler command and ABI at their previous values when the base
    // refuses the map.
    if (!ToolChain::fromMap(data))
        return false;
    d->compilerCommand
        = Utils::FileName::fromString(data.value(QLatin1String(compilerCommandKey)).toString());
    d->targetAbi = Abi::fromString(data.value(QLatin1String(targetAbiKey)).toString());
    return true;
}

} // namespace Buildora
