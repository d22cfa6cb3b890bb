#include "magicrulematcher.h"

#include "magicrule.h"

#include <QByteArray>

#include <algorithm>

namespace Core {

MagicRuleMatcher::MagicRuleMatcher()
    : m_priority(65535)
{
}

MagicRuleMatcher::~MagicRuleMatcher() = default;

void MagicRuleMatcher::add(const MagicRuleSharedPointer &rule)
{
    m_list.push_back(Node{rule, {}});
}

void MagicRuleMatcher::add(const MagicRuleList &rules)
{
    for (const MagicRuleSharedPointer &rule : rules)
        add(rule);
}

MagicRuleMatcher::Node *MagicRuleMatcher::findNode(std::vector<Node> &nodes, const MagicRule *rule)
{
    for (Node &node : nodes) {
        if (node.rule.data() == rule)
            return &node;
        if (Node *found = findNode(node.children, rule))
            return found;
    }
    return nullptr;
}

const MagicRuleMatcher::Node *MagicRuleMatcher::findNode(const std::vector<Node> &nodes,
                                                         const MagicRule *rule)
{
    for (const Node &node : nodes) {
        if (node.rule.data() == rule)
            return &node;
        if (const Node *found = findNode(node.children, rule))
            return found;
    }
    return nullptr;
}

bool MagicRuleMatcher::addSubRule(const MagicRuleSharedPointer &parent,
                                  const MagicRuleSharedPointer &rule)
{
    Node *node = findNode(m_list, parent.data());
    if (!node)
        return false;
    node->children.push_back(Node{rule, {}});
    return true;
}

void MagicRuleMatcher::copySubRules(const MagicRuleSharedPointer &rule,
                                    const MagicRuleMatcher &other,
                                    const MagicRuleSharedPointer &otherRule)
{
    Node *node = findNode(m_list, rule.data());
    const Node *otherNode = findNode(other.m_list, otherRule.data());
    if (node && otherNode)
        node->children = otherNode->children;
}

MagicRuleMatcher::MagicRuleList MagicRuleMatcher::magicRules() const
{
    MagicRuleList rules;
    rules.reserve(int(m_list.size()));
    for (const Node &node : m_list)
        rules.append(node.rule);
    return rules;
}

MagicRuleMatcher::MagicRuleList MagicRuleMatcher::subRules(const MagicRuleSharedPointer &rule) const
{
    MagicRuleList rules;
    if (const Node *node = findNode(m_list, rule.data())) {
        for (const Node &child : node->children)
            rules.append(child.rule);
    }
    return rules;
}

bool MagicRuleMatcher::matchesNode(const Node &node, const QByteArray &data)
{
    if (!node.rule->matches(data))
        return false;
    if (node.children.empty())
        return true;
    return std::any_of(node.children.cbegin(), node.children.cend(),
                       [&data](const Node &child) { return matchesNode(child, data); });
}

bool MagicRuleMatcher::matches(const QByteArray &data) const
{
    return std::any_of(m_list.cbegin(), m_list.cend(),
                       [&data](const Node &node) { return matchesNode(node, data); });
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
