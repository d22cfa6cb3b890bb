#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The message one instance sends another: a length-prefixed frame holding a magic number, the
// options and the arguments.
namespace RemoteCommand {

// Larger frames are refused, so a stray client cannot make the IDE buffer without end.
const quint32 maxFrameSize = 4 * 1024 * 1024;
const char acknowledgement = 'A';
// Among the options of every part of a hand-over too large for one frame but the last. The
// receiver takes it out and announces the parts as one command, so that the files are opened,
// and their failures reported, together. An instance that does not know it passes it on to the
// plugins, which ignore options they do not know.
const char morePartsOption[] = "-vx-more-parts";

// One name per user and per settings location, so that instances with isolated settings (and
// the tests) do not talk to each other.
QString serverName(const QString &settingsFileName);

QByteArray encode(const QStringList &options, const QStringList &arguments);
// Returns false while the buffer does not hold a complete frame yet; *consumed is then 0. A
// malformed frame sets *malformed.
bool decode(const QByteArray &buffer, QStringList *options, QStringList *arguments, int *consumed,
    bool *malformed);

} // namespace RemoteCommand
