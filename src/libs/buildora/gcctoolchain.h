#pragma once

#include "toolchain.h"

namespace Buildora {

class GccToolChainPrivate;

// A GCC compiler: valid once its compiler command names an executable file.
class BUILDORA_EXPORT GccToolChain : public ToolChain
{
public:
    GccToolChain(bool autoDetected);
    ~GccToolChain() override;

    QString type() const override;
    QString kindDisplayName() const override;
    Abi targetAbi() const override;
    void setTargetAbi(const Abi &abi);
    // The ABIs the compiler can build for; the target ABI is one of them.
    virtual QList<Abi> offeredAbis() const;

    bool isValid() const override;
    // Puts the compiler's directory in front of the search path.
    void addToEnvironment(Utils::Environment &environment) const override;
    QString makeCommand() const override;
    Utils::FileName compilerCommand() const override;
    void setCompilerCommand(const Utils::FileName &command);

    bool operator==(const ToolChain &other) const override;
    ToolChainConfigWidget *configurationWidget() override;
    ToolChain *clone() const override;

    QVariantMap toMap() const override;
    bool fromMap(const QVariantMap &data) override;

protected:
    GccToolChain(const QString &typeId, bool autoDetected);
    GccToolChain(const GccToolChain &other);

private:
    GccToolChainPrivate *d;
};

} // namespace Buildora
