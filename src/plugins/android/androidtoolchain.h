#pragma once

#include <buildora/gcctoolchain.h>

namespace Android {
namespace Internal {

// The NDK's GCC, bound to one Android Qt version.
class AndroidToolChain : public Buildora::GccToolChain
{
public:
    explicit AndroidToolChain(bool autoDetected);
    AndroidToolChain(const AndroidToolChain &other);
    ~AndroidToolChain() override;

    int qtVersionId() const { return m_qtVersionId; }
    // Binds the tool chain to the Android Qt version with that id (its ABI and name); a
    // negative id unbinds it.
    void setQtVersionId(int id);

    QStringList proposedMkspecs() const override;
    QString type() const override;
    QString kindDisplayName() const override;
    bool isValid() const override;
    // The Android NDK variables, for an Android project only; nothing of the base.
    void addToEnvironment(Utils::Environment &environment) const override;
    QString makeCommand() const override;
    bool operator==(const Buildora::ToolChain &other) const override;
    Buildora::ToolChainConfigWidget *configurationWidget() override;
    Buildora::ToolChain *clone() const override;
    QVariantMap toMap() const override;
    bool fromMap(const QVariantMap &data) override;
    QList<Buildora::Abi> offeredAbis() const override;

private:
    int m_qtVersionId = -1;
};

} // namespace Internal
} // namespace Android
