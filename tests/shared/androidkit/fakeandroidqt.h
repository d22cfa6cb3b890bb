#pragma once

#include "fixturefile.h"

#include <android/androidqtversion.h>
#include <utils/filename.h>
#include <versiona/qtversionmanager.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestKit {

// An Android Qt version whose qmake is an empty executable file at qmakePath (made with its
// directory), handed to the Qt version manager, which owns it. Null when the file cannot be
// made or the manager refuses the version.
inline Android::Internal::AndroidQtVersion *addFakeAndroidQt(const QString &qmakePath)
{
    if (!writeFile(qmakePath, QByteArray())
        || !QFile::setPermissions(qmakePath, QFileDevice::ReadOwner | QFileDevice::ExeOwner)) {
        return nullptr;
    }
    auto version = new Android::Internal::AndroidQtVersion(Utils::FileName::fromString(qmakePath));
    if (!Versiona::QtVersionManager::instance()->addVersion(version)) {
        delete version;
        return nullptr;
    }
    return version;
}

} // namespace TestKit
