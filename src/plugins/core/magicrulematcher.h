#pragma once

#include "imagicmatcher.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>

#include <vector>

namespace Core {

class MagicRule;

// The matcher of one "magic" element. Its rules form a small tree: a rule with sub-rules
// matches only when the rule itself and one of its sub-rules match (nested "match" elements of
// shared-mime-info); any one top-level rule is enough for the matcher.
class CORE_EXPORT MagicRuleMatcher : public IMagicMatcher
{
public:
    using MagicRuleList = QList<QSharedPointer<MagicRule>>;
    using MagicRuleSharedPointer = QSharedPointer<MagicRule>;

    MagicRuleMatcher();
    ~MagicRuleMatcher() override;

    bool matches(const QByteArray &data) const override;
    int priority() const override;

    void add(const MagicRuleSharedPointer &rule);
    void add(const MagicRuleList &rules);
    // Puts rule below parent, which must be a rule of this matcher already; false otherwise.
    bool addSubRule(const MagicRuleSharedPointer &parent, const MagicRuleSharedPointer &rule);
    // Copies the sub-rules that other holds below otherRule under rule of this matcher.
    void copySubRules(const MagicRuleSharedPointer &rule, const MagicRuleMatcher &other,
        const MagicRuleSharedPointer &otherRule);

    // The top-level rules, in the order added.
    MagicRuleList magicRules() const;
    MagicRuleList subRules(const MagicRuleSharedPointer &rule) const;
    void setPriority(int priority);

    // One matcher per priority, the highest priority first.
    static QList<QSharedPointer<IMagicMatcher>> createMatchers(
        const QHash<int, MagicRuleList> &rulesByPriority);

private:
    // The rules live in one list and refer to their sub-rules by position, so that a rule is
    // placed below its parent directly and no walk goes deeper than a loop: definitions may
    // nest "match" elements thousands of levels deep.
    struct Node
    {
        MagicRuleSharedPointer rule;
        std::vector<int> children;
    };
    int addNode(const MagicRuleSharedPointer &rule);
    int indexOf(const MagicRule *rule) const;

    std::vector<Node> m_nodes;
    std::vector<int> m_topLevel;
    // Where each rule's node is; the first node wins when a rule was added twice.
    QHash<const MagicRule *, int> m_index;
    int m_priority;
};

using MagicRuleMatcherPtr = QSharedPointer<MagicRuleMatcher>;

} // namespace Core
