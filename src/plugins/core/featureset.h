#pragma once

#include "core_global.h"
#include "feature.h"

#include <QSet>
#include <QStringList>

namespace Core {

// An unordered set of valid features; invalid ones are never added. Cheap to copy.
class CORE_EXPORT FeatureSet
{
public:
    FeatureSet() = default;
    explicit FeatureSet(const Feature &feature);

    FeatureSet &operator|=(const Feature &feature);
    FeatureSet &operator|=(const FeatureSet &features);
    FeatureSet operator|(const Feature &feature) const;
    FeatureSet operator|(const FeatureSet &features) const;

    int remove(const Feature &feature);
    bool contains(const Feature &feature) const;
    // True when every member of features is a member here; true for an empty set.
    bool contains(const FeatureSet &features) const;

    // The members' names, in no particular order.
    QStringList toStringList() const;

private:
    QSet<Feature> m_features;
};

} // namespace Core
