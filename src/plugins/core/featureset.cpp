/*
 * Implements set operations on a QSet whose hashing and equality come from the feature's id, so
 * adding a duplicate changes nothing. The | operators copy the set and apply the matching |= to
 * the copy, leaving both operands as they were.
 */
#include "featureset.h"

namespace Core {

FeatureSet::FeatureSet(const Feature &feature)
{
    if (!feature.id().name().isEmpty())
        m_features.insert(feature);
}

FeatureSet &FeatureSet::operator|=(const Feature &feature)
{
    if (feature.isValid())
        m_features.insert(feature);
    return *this;
}

FeatureSet &FeatureSet::operator|=(const FeatureSet &features)
{
    if (!features.m_features.isEmpty())
        m_features.unite(features.m_features);
    return *this;
}

FeatureSet FeatureSet::operator|(const Feature &feature) const
{
    FeatureSet copy = *this;
    copy |= feature;
    return copy;
}

FeatureSet FeatureSet::operator|(const FeatureSet &features) const
{
    FeatureSet copy = *this;
    copy |= features;
    return copy;
}

// Returns the number of features removed, 0 when the feature was not a member.
int FeatureSet::remove(const Feature &feature)
{
    return m_features.remove(feature) ? 1 : 0;
}

bool FeatureSet::contains(const Feature &feature) const
{
    return m_features.contains(feature);
}

bool FeatureSet::contains(const FeatureSet &features) const
{
    // Stops at the first feature missing here: {a, b} against {b, c} finds b, fails on c and
    // returns false.
    for (const Feature &feature : features.m_features) {
        if (!m_features.contains(feature))
            return false;
    }
    return true;
}

QStringList FeatureSet::toStringList() const
{
    QStringList names;
    for (const Feature &feature : m_features)
        names.append(feature.toString());
    return names;
}

} // namespace Core
