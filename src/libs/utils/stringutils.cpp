#include "stringutils.h"

#include "hostosinfo.h"

#include <QCoreApplication>
#include <QDir>

namespace Utils {

QString commonPrefix(const QStringList &strings)
{
    if (strings.isEmpty())
        return QString();
    const QString &first = strings.first();
    int length = first.size();
    for (int i = 1; i < strings.size() && length > 0; ++i) {
        const QString &s = strings.at(i);
        length = qMin(length, s.size());
        for (int pos = 0; pos < length; ++pos) {
            if (s.at(pos) != first.at(pos)) {
                length = pos;
                break;
            }
        }
    }
    return first.left(length);
}

QString commonPath(const QStringList &files)
{
    QStringList cleaned;
    for (const QString &file : files)
        cleaned.append(QDir::fromNativeSeparators(file));
    QString common = commonPrefix(cleaned);
    if (cleaned.size() == 1) {
        const int slash = common.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : common.left(slash));
    }
    // Cut back to a whole folder name, unless every file continues with a separator there.
    bool wholeName = !common.isEmpty();
    for (const QString &file : qAsConst(cleaned)) {
        if (file.size() > common.size() && file.at(common.size()) != QLatin1Char('/'))
            wholeName = false;
    }
    if (!wholeName || common.endsWith(QLatin1Char('/'))) {
        const int slash = common.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QString();
        common = slash == 0 ? QStringLiteral("/") : common.left(slash);
    }
    return common;
}

QString withTildeHomePath(const QString &path)
{
    if (HostOsInfo::isWindowsHost())
        return path;
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QLatin1String("~");
    if (path.startsWith(home) && path.at(home.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

bool splitShellWords(const QString &text, QStringList *words, QString *errorString)
{
    enum State { Blank, Word, SingleQuoted, DoubleQuoted };
    const auto isBlank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
    };
    const auto fail = [&](const QString &reason) {
        words->clear();
        if (errorString)
            *errorString = reason;
        return false;
    };

    words->clear();
    State state = Blank;
    QString word;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        switch (state) {
        case Blank:
        case Word:
            if (isBlank(c)) {
                if (state == Word)
                    words->append(word);
                word.clear();
                state = Blank;
            } else if (c == QLatin1Char('\\')) {
                // A backslash that ends the text stands for itself.
                if (i + 1 == size) {
                    word.append(c);
                    state = Word;
                    break;
                }
                ++i;
                // A backslash before a newline joins the lines.
                if (text.at(i) != QLatin1Char('\n')) {
                    word.append(text.at(i));
                    state = Word;
                }
            } else if (c == QLatin1Char('\'')) {
                state = SingleQuoted;
            } else if (c == QLatin1Char('"')) {
                state = DoubleQuoted;
            } else {
                word.append(c);
                state = Word;
            }
            break;
        case SingleQuoted:
            if (c == QLatin1Char('\''))
                state = Word;
            else
                word.append(c);
            break;
        case DoubleQuoted:
            if (c == QLatin1Char('"')) {
                state = Word;
            } else if (c == QLatin1Char('\\') && i + 1 < size
                && QStringLiteral("$`\"\\\n").contains(text.at(i + 1))) {
                ++i;
                if (text.at(i) != QLatin1Char('\n'))
                    word.append(text.at(i));
            } else {
                word.append(c);
            }
            break;
        }
    }
    if (state == SingleQuoted)
        return fail(QCoreApplication::translate("Utils", "A single quote is not closed."));
    if (state == DoubleQuoted)
        return fail(QCoreApplication::translate("Utils", "A double quote is not closed."));
    if (state == Word)
        words->append(word);
    return true;
}

} // namespace Utils
