#pragma once

#include <versiona/qtversionfactory.h>

namespace Android {
namespace Internal {

// Makes Android Qt versions: for a qmake whose mkspec's CONFIG holds "android".
class AndroidQtVersionFactory : public Versiona::QtVersionFactory
{
    Q_OBJECT

public:
    explicit AndroidQtVersionFactory(QObject *parent = nullptr);
    ~AndroidQtVersionFactory() override;

    bool canRestore(const QString &type) override;
    Versiona::BaseQtVersion *restore(const QString &type, const QVariantMap &data) override;
    int priority() const override;
    Versiona::BaseQtVersion *create(const Utils::FileName &qmakePath,
        Versiona::ProFileEvaluator *evaluator, bool isAutoDetected = false,
        const QString &autoDetectionSource = QString()) override;
};

} // namespace Internal
} // namespace Android
