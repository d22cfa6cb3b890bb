#pragma once

#include <QString>
#include <QtTest>

namespace TestKit {

// True when the test runs with root's rights, as in CI: root writes read-only files and enters
// read-only directories, so a permission case means nothing there.
bool isRoot();

// Runs the current test function, for the current data row, again in a child process of this
// test executable with the rights of the user "nobody" (through setpriv), in a home and
// temporary directory of its own. Returns whether the child passed; report gets its output.
// The build tree must be readable by other users.
bool rerunWithoutRoot(QString *report);

} // namespace TestKit

// At the top of a test function whose case needs a user without root's rights: as root, the
// function (this data row) runs again without them and passes or fails with that run; otherwise
// it goes on here.
#define VX_RUN_WITHOUT_ROOT()                                                                      \
    do {                                                                                           \
        if (TestKit::isRoot()) {                                                                   \
            QString vxReport;                                                                      \
            QVERIFY2(TestKit::rerunWithoutRoot(&vxReport), qPrintable(vxReport));                  \
            return;                                                                                \
        }                                                                                          \
    } while (false)
