#include "magicrulematcher.h"

#include "magicrule.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace Core {

MagicRuleMatcher::MagicRuleMatcher()
    : m_priority(65535)
{
}

MagicRuleMatcher::~MagicRuleMatcher() = default;

int MagicRuleMatcher::addNode(const MagicRuleSharedPointer &rule)
{
    const int index = int(m_nodes.size());
    m_nodes.push_back(Node { rule, {} });
    if (!m_index.contains(rule.data()))
        m_index.insert(rule.data(), index);
    return index;
}

int MagicRuleMatcher::indexOf(const MagicRule *rule) const
{
    return m_index.value(rule, -1);
}

void MagicRuleMatcher::add(const MagicRuleSharedPointer &rule)
{
    m_topLevel.push_back(addNode(rule));
}

void MagicRuleMatcher::add(const MagicRuleList &rules)
{
    for (const MagicRuleSharedPointer &rule : rules)
        add(rule);
}

bool MagicRuleMatcher::addSubRule(
    const MagicRuleSharedPointer &parent, const MagicRuleSharedPointer &rule)
{
    const int parentIndex = indexOf(parent.data());
    if (parentIndex < 0)
        return false;
    const int index = addNode(rule);
    m_nodes[size_t(parentIndex)].children.push_back(index);
    return true;
}

void MagicRuleMatcher::copySubRules(const MagicRuleSharedPointer &rule,
    const MagicRuleMatcher &other, const MagicRuleSharedPointer &otherRule)
{
    const int target = indexOf(rule.data());
    const int source = other.indexOf(otherRule.data());
    if (target < 0 || source < 0)
        return;
    // Copied level by level: each pair holds a node of other and its copy here.
    std::vector<std::pair<int, int>> pending { { source, target } };
    m_nodes[size_t(target)].children.clear();
    while (!pending.empty()) {
        const std::pair<int, int> next = pending.back();
        pending.pop_back();
        for (int child : other.m_nodes[size_t(next.first)].children) {
            const int copy = addNode(other.m_nodes[size_t(child)].rule);
            m_nodes[size_t(next.second)].children.push_back(copy);
            pending.emplace_back(child, copy);
        }
    }
}

MagicRuleMatcher::MagicRuleList MagicRuleMatcher::magicRules() const
{
    MagicRuleList rules;
    rules.reserve(int(m_topLevel.size()));
    for (int index : m_topLevel)
        rules.append(m_nodes[size_t(index)].rule);
    return rules;
}

MagicRuleMatcher::MagicRuleList MagicRuleMatcher::subRules(const MagicRuleSharedPointer &rule) const
{
    MagicRuleList rules;
    const int index = indexOf(rule.data());
    if (index < 0)
        return rules;
    for (int child : m_nodes[size_t(index)].children)
        rules.append(m_nodes[size_t(child)].rule);
    return rules;
}

// A rule with sub-rules holds when it matches and one of its sub-rules holds: the matcher
// matches when some chain from a top-level rule down to a rule without sub-rules matches
// throughout. The chains are tried depth first, in the order the rules were added.
bool MagicRuleMatcher::matches(const QByteArray &data) const
{
    std::vector<int> pending(m_topLevel.rbegin(), m_topLevel.rend());
    while (!pending.empty()) {
        const Node &node = m_nodes[size_t(pending.back())];
        pending.pop_back();
        if (!node.rule->matches(data))
            continue;
        if (node.children.empty())
            return true;
        pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
    }
    return false;
}

int MagicRuleMatcher::priority() const
{
    return m_priority;
}

void MagicRuleMatcher::setPriority(int priority)
{
    m_priority = priority;
}

QList<QSharedPointer<IMagicMatcher>> MagicRuleMatcher::createMatchers(
    const QHash<int, MagicRuleList> &rulesByPriority)
{
    // Sorted so that the same file gives the same matchers in every run.
    QList<int> priorities = rulesByPriority.keys();
    std::sort(priorities.begin(), priorities.end(),
        [](int a, int b) { return unsigned(a) > unsigned(b); });
    QList<QSharedPointer<IMagicMatcher>> matchers;
    for (int priority : priorities) {
        auto matcher = new MagicRuleMatcher;
        matcher->setPriority(priority);
        matcher->add(rulesByPriority.value(priority));
        matchers.append(QSharedPointer<IMagicMatcher>(matcher));
    }
    return matchers;
}

} // namespace Core
