/*
 * Sorts the command line in two steps, because the plugins' options are not known at first.
 * parse() takes out the host's own options and keeps the rest, in order, in remaining;
 * splitRemaining() later divides that list, so it must run second.
 */
#include "commandline.h"

#include <QCoreApplication>

static QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

bool CommandLine::parse(const QStringList &arguments, QString *errorString)
{
    // The flags and settingsPath keep their values from an earlier call, so parsing again needs a
    // fresh object.
    remaining.clear();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--")) {
            // The "--" itself stays in the list for splitRemaining(): "-v -- -h" requests the
            // version and leaves "-- -h", which names a file "-h".
            remaining += arguments.mid(i);
            break;
        }
        if (arg == QLatin1String("-help") || arg == QLatin1String("--help")
            || arg == QLatin1String("-h") || arg == QLatin1String("-?")) {
            helpRequested = true;
        } else if (arg == QLatin1String("-version") || arg == QLatin1String("--version")
            || arg == QLatin1String("-v")) {
            versionRequested = true;
        } else if (arg == QLatin1String("-settingspath")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                if (errorString)
                    *errorString = tr("The option %1 needs a directory.").arg(arg);
                return false;
            }
            settingsPath = arguments.at(++i);
        } else {
            remaining << arg;
        }
    }
    return true;
}

void CommandLine::splitRemaining(
    const QSet<QString> &knownOptions, const QSet<QString> &optionsWithValue)
{
    pluginOptions.clear();
    unknownOptions.clear();
    files.clear();
    for (int i = 0; i < remaining.size(); ++i) {
        const QString &arg = remaining.at(i);
        if (arg == QLatin1String("--")) {
            files += remaining.mid(i + 1);
            break;
        }
        // A lone "-" counts as a file.
        if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            // Most often a file whose name starts with "-": dropping it would say nothing.
            if (!knownOptions.contains(arg)) {
                unknownOptions << arg;
                continue;
            }
            pluginOptions << arg;
            // The value is taken whatever it looks like, even "--"; an option at the end goes on
            // without one.
            if (optionsWithValue.contains(arg) && i + 1 < remaining.size())
                pluginOptions << remaining.at(++i);
            continue;
        }
        files << arg;
    }
}
