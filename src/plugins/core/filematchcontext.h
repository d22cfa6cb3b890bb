#pragma once

#include "core_global.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace Core {
namespace Internal {

// The file under one detection: its name, and its first bytes read at most once however many
// types look at them.
class CORE_EXPORT FileMatchContext
{
    Q_DISABLE_COPY(FileMatchContext)

public:
    enum State { ContentUnavailable = 0, ContentPending = 1, ContentLoaded = 2 };
    enum { MaxData = 2048 };

    explicit FileMatchContext(const QFileInfo &fileInfo);

    QFileInfo fileInfo() const { return m_fileInfo; }
    QString fileName() const { return m_fileName; }
    QByteArray data();
    State state() const { return m_state; }
    // A regular, readable file of 0 bytes: there is no content to look at.
    bool isEmptyFile() const { return m_isEmptyFile; }

private:
    const QFileInfo m_fileInfo;
    const QString m_fileName;
    State m_state;
    QByteArray m_data;
    bool m_isEmptyFile = false;
};

} // namespace Internal
} // namespace Core
