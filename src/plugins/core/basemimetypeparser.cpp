#include "basemimetypeparser.h"

#include "magicrule.h"
#include "magicrulematcher.h"
#include "mimetype.h"

#include <utils/qtcassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QStack>
#include <QXmlStreamReader>

namespace Core {
namespace Internal {

enum MimeParseState {
    StateStart,
    StateInfo,
    StateType,
    StateComment,
    StateGlob,
    StateSubClass,
    StateAlias,
    StateMagic,
    StateMatch,
    StateOther,
    StateError
};

static MimeParseState nextState(MimeParseState current, const QStringRef &name)
{
    const bool isInfo = name == QLatin1String("mime-info");
    const bool isType = name == QLatin1String("mime-type");
    switch (current) {
    case StateStart:
        if (isInfo)
            return StateInfo;
        return isType ? StateType : StateError;
    case StateInfo:
        return isType ? StateType : StateError;
    case StateMagic:
        return name == QLatin1String("match") ? StateMatch : StateError;
    case StateType:
    case StateComment:
    case StateGlob:
    case StateSubClass:
    case StateAlias:
    case StateMatch:
    case StateOther:
        if (isType)
            return StateType;
        if (name == QLatin1String("comment"))
            return StateComment;
        if (name == QLatin1String("glob"))
            return StateGlob;
        if (name == QLatin1String("sub-class-of"))
            return StateSubClass;
        if (name == QLatin1String("alias"))
            return StateAlias;
        if (name == QLatin1String("magic"))
            return StateMagic;
        if (name == QLatin1String("match"))
            return StateMatch;
        return StateOther;
    case StateError:
        break;
    }
    return StateError;
}

static QString notANumber(const QString &text)
{
    return QCoreApplication::translate("Core::MimeDatabase", "Not a number '%1'.").arg(text);
}

// A decimal number of a definition; negative values count as 0, since weights and priorities
// compare as unsigned numbers and a negative one would outrank everything.
static bool readNonNegative(const QStringRef &text, int *value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return false;
    *value = qMax(0, v);
    return true;
}

static bool addMagicMatchRule(const QXmlStreamAttributes &atts,
                              const MagicRuleMatcherPtr &ruleMatcher,
                              QStack<QSharedPointer<MagicRule>> *openRules, QString *errorMessage,
                              bool *skipped)
{
    *skipped = false;
    const QString type = atts.value(QLatin1String("type")).toString();
    if (!MagicRule::isSupportedMatchType(type)) {
        qWarning("%s: match type %s is not supported.",
                 "bool Core::Internal::addMagicMatchRule(const QXmlStreamAttributes&, "
                 "const MagicRuleMatcherPtr&, QString*)",
                 qPrintable(type));
        *skipped = true;
        return true;
    }
    const QString value = atts.value(QLatin1String("value")).toString();
    if (value.isEmpty()) {
        *errorMessage = QCoreApplication::translate("Core::MimeDatabase", "Empty match value detected.");
        return false;
    }
    const QStringRef offset = atts.value(QLatin1String("offset"));
    const int colon = offset.indexOf(QLatin1Char(':'));
    const QStringRef startText = colon < 0 ? offset : offset.left(colon);
    const QStringRef endText = colon < 0 ? offset : offset.mid(colon + 1);
    bool ok = false;
    const int startPos = startText.toInt(&ok);
    if (!ok) {
        *errorMessage = notANumber(startText.toString());
        return false;
    }
    const int endPos = endText.toInt(&ok);
    if (!ok) {
        *errorMessage = notANumber(endText.toString());
        return false;
    }
    const QString mask = atts.value(QLatin1String("mask")).toString();
    const QSharedPointer<MagicRule> rule = MagicRule::create(type, value, startPos, endPos, mask);
    // A nested match holds only together with the one it stands in.
    if (openRules->isEmpty() || !ruleMatcher->addSubRule(openRules->top(), rule))
        ruleMatcher->add(rule);
    openRules->push(rule);
    return true;
}

void BaseMimeTypeParser::addGlobPattern(const QString &pattern, const QString &weight,
                                        Qt::CaseSensitivity caseSensitivity,
                                        MimeTypeData *record) const
{
    if (pattern.isEmpty())
        return;
    const MimeGlobPattern probe(pattern, 0, caseSensitivity);
    if (!probe.isValid()) {
        qWarning("%s: Invalid wildcard '%s'.",
                 "void Core::Internal::BaseMimeTypeParser::addGlobPattern(const QString&, "
                 "const QString&, Core::MimeTypeData*) const",
                 qPrintable(pattern));
        return;
    }
    int w = 100;
    if (!weight.isEmpty() && !readNonNegative(QStringRef(&weight), &w))
        w = 0;
    record->globPatterns.push_back(MimeGlobPattern(pattern, unsigned(w), caseSensitivity));
    record->assignSuffix(pattern);
}

bool BaseMimeTypeParser::parse(QIODevice *device, const QString &fileName, QString *errorMessage)
{
    QString localError;
    if (!errorMessage)
        errorMessage = &localError;

    MimeTypeData data;
    MagicRuleMatcherPtr ruleMatcher;
    QStack<QSharedPointer<MagicRule>> openRules;
    MimeParseState ps = StateStart;

    QXmlStreamReader reader(device);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            ps = nextState(ps, reader.name());
            const QXmlStreamAttributes atts = reader.attributes();
            switch (ps) {
            case StateType: {
                const QString type = atts.value(QLatin1String("type")).toString();
                if (type.isEmpty())
                    reader.raiseError(
                        QCoreApplication::translate("Core::MimeDatabase", "Missing 'type'-attribute"));
                else
                    data.type = type;
                break;
            }
            case StateGlob: {
                const Qt::CaseSensitivity cs
                    = atts.value(QLatin1String("case-sensitive")) == QLatin1String("true")
                          ? Qt::CaseSensitive
                          : Qt::CaseInsensitive;
                addGlobPattern(atts.value(QLatin1String("pattern")).toString(),
                               atts.value(QLatin1String("weight")).toString(), cs, &data);
                break;
            }
            case StateSubClass: {
                const QString parent = atts.value(QLatin1String("type")).toString();
                if (!parent.isEmpty())
                    data.subClassesOf.push_back(parent);
                break;
            }
            case StateComment: {
                const QString locale = atts.value(QLatin1String("xml:lang")).toString();
                const QString text = reader.readElementText();
                if (locale.isEmpty()) {
                    // UTF-8: real definitions have comments in every script there is.
                    data.comment = QCoreApplication::translate("MimeType",
                                                               text.toUtf8().constData());
                } else {
                    // Already in its language; a translation catalog has nothing for it.
                    data.localeComments.insert(locale, text);
                }
                break;
            }
            case StateAlias: {
                const QString alias = atts.value(QLatin1String("type")).toString();
                if (!alias.isEmpty())
                    data.aliases.push_back(alias);
                break;
            }
            case StateMagic: {
                int priority = 0;
                const QStringRef priorityText = atts.value(QLatin1String("priority"));
                if (!priorityText.isEmpty() && !readNonNegative(priorityText, &priority)) {
                    *errorMessage = notANumber(priorityText.toString());
                    return false;
                }
                ruleMatcher = MagicRuleMatcherPtr(new MagicRuleMatcher);
                ruleMatcher->setPriority(priority);
                openRules.clear();
                break;
            }
            case StateMatch: {
                if (ruleMatcher.isNull()) {
                    QTC_CHECK(!ruleMatcher.isNull());
                    // Said here as well, so that the caller has a reason to show.
                    reader.raiseError(
                        QCoreApplication::translate("Core::MimeDatabase", "Unexpected element <%1>")
                            .arg(reader.name()));
                    break;
                }
                bool skipped = false;
                if (!addMagicMatchRule(atts, ruleMatcher, &openRules, errorMessage, &skipped))
                    return false;
                if (skipped)
                    reader.skipCurrentElement();
                break;
            }
            case StateError:
                reader.raiseError(
                    QCoreApplication::translate("Core::MimeDatabase", "Unexpected element <%1>")
                        .arg(reader.name()));
                break;
            case StateStart:
            case StateInfo:
            case StateOther:
                break;
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringRef name = reader.name();
            if (name == QLatin1String("match")) {
                if (!openRules.isEmpty())
                    openRules.pop();
            } else if (name == QLatin1String("mime-type")) {
                if (!addMimeType(MimeType(data), errorMessage))
                    return false;
                data.clear();
            } else if (name == QLatin1String("magic")) {
                QTC_ASSERT(!ruleMatcher.isNull(), return false);
                data.magicMatchers.push_back(ruleMatcher);
                ruleMatcher.clear();
                openRules.clear();
            }
            break;
        }
        default:
            break;
        }
    }

    if (reader.hasError()) {
        *errorMessage = QCoreApplication::translate(
                            "Core::MimeDatabase", "An error has been encountered at line %1 of %2: %3:")
                            .arg(reader.lineNumber())
                            .arg(fileName, reader.errorString());
        return false;
    }
    return true;
}

} // namespace Internal
} // namespace Core
