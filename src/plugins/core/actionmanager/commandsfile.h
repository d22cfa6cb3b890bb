#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Core {
namespace Internal {

class ShortcutItem;

// Reads and writes keyboard mapping schemes: ".kms" XML files that hold one key sequence per
// command id. Made for one file and one export or import.
class CommandsFile : public QObject
{
    Q_OBJECT

public:
    explicit CommandsFile(const QString &fileName);

    // The key sequences of the scheme by command id; a "shortcut" without "key" stands for
    // the empty key sequence. A file that cannot be read, is not well-formed XML or is no
    // scheme gives an empty map and says why in errorString. Entries whose key text cannot be
    // parsed are left out and named in warnings, so that importing them keeps the command's
    // binding.
    QMap<QString, QKeySequence> importCommands(
        QString *errorString = nullptr, QStringList *warnings = nullptr) const;
    // Writes every item's key sequence, also empty ones. On false errorString says why and an
    // existing file is left as it was.
    bool exportCommands(const QList<ShortcutItem *> &items, QString *errorString = nullptr);

private:
    QString m_fileName;
};

} // namespace Internal
} // namespace Core
