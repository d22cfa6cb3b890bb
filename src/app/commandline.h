#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The host program's own options, and the split of the rest into plugin options and files.
class CommandLine
{
public:
    // Takes the arguments after the program name. Returns false with errorString set when an
    // option lacks its value.
    bool parse(const QStringList &arguments, QString *errorString);

    // Splits what parse() left over: the plugins' options (with the value of those in
    // optionsWithValue) go to the plugins, other options to unknownOptions; everything else, and
    // everything after "--", names files.
    void splitRemaining(const QSet<QString> &knownOptions, const QSet<QString> &optionsWithValue);

    bool helpRequested = false;
    bool versionRequested = false;
    QString settingsPath;
    QStringList remaining;
    QStringList pluginOptions;
    QStringList unknownOptions;
    QStringList files;
};
