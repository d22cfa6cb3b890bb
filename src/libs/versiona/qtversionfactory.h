#pragma once

#include "versiona_global.h"

#include <utils/filename.h>

#include <QObject>
#include <QVariantMap>

namespace Versiona {

class BaseQtVersion;
class ProFileEvaluator;

// Makes the Qt versions of one kind, for a qmake or from saved settings. Factories live in the
// object pool; the one with the highest priority that accepts a qmake makes its version. The
// caller owns the versions made.
class VERSIONA_EXPORT QtVersionFactory : public QObject
{
    Q_OBJECT

public:
    explicit QtVersionFactory(QObject *parent = nullptr);
    ~QtVersionFactory() override;

    virtual bool canRestore(const QString &type) = 0;
    virtual BaseQtVersion *restore(const QString &type, const QVariantMap &data) = 0;

    // Higher first.
    virtual int priority() const = 0;
    // A version for the qmake, whose mkspec the evaluator has read; null when the qmake is not
    // of this factory's kind.
    virtual BaseQtVersion *create(const Utils::FileName &qmakePath, ProFileEvaluator *evaluator,
        bool isAutoDetected = false, const QString &autoDetectionSource = QString())
        = 0;

    // Asks the pooled factories, highest priority first.
    static BaseQtVersion *createQtVersionFromQMakePath(const Utils::FileName &qmakePath,
        ProFileEvaluator *evaluator, bool isAutoDetected = false,
        const QString &autoDetectionSource = QString());
    static BaseQtVersion *restoreQtVersion(const QString &type, const QVariantMap &data);
};

} // namespace Versiona
