#pragma once

#include <QString>
#include <QTest>

namespace TestKit {

// The rows for a test of a factory that offers an Android deploy step once per deploy list: the
// list's id, whether the target's Qt is one for Android, whether the list holds such a step
// already, and whether the factory offers one.
inline void addDeployStepOfferRows()
{
    QTest::addColumn<QString>("listId");
    QTest::addColumn<bool>("androidQt");
    QTest::addColumn<bool>("alreadyHeld");
    QTest::addColumn<bool>("offered");
    QTest::newRow("deploy list of an Android target")
        << "Buildora.BuildSteps.Deploy" << true << false << true;
    QTest::newRow("build list") << "Buildora.BuildSteps.Build" << true << false << false;
    QTest::newRow("clean list") << "Buildora.BuildSteps.Clean" << true << false << false;
    QTest::newRow("not an Android target")
        << "Buildora.BuildSteps.Deploy" << false << false << false;
    QTest::newRow("held already") << "Buildora.BuildSteps.Deploy" << true << true << false;
}

} // namespace TestKit
