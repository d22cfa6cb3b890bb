// The Android device and its factory, as the project library's device manager sees them.

#include <android/androiddevice.h>
#include <android/androiddevicefactory.h>
#include <buildora/idevice.h>

#include <QtTest>

using Android::Internal::AndroidDevice;
using Android::Internal::AndroidDeviceFactory;
using Buildora::IDevice;

// Pins the values of a default device and then how the factory treats saved maps: it claims them
// by type but does not read them back.
class tst_AndroidDevice : public QObject
{
    Q_OBJECT

private slots:
    void defaultDevice();
    void cloneIsADistinctEqualDevice();
    void factoryOffersOnlyRestoring();
    void factoryClaimsOnlyAndroidMaps_data();
    void factoryClaimsOnlyAndroidMaps();
    void restoredDeviceIsFresh();
};

void tst_AndroidDevice::defaultDevice()
{
    AndroidDevice device;
    QCOMPARE(device.type(), Core::Id("Android.Device.Type"));
    QCOMPARE(device.id(), Core::Id("Android Device"));
    QCOMPARE(device.origin(), IDevice::AutoDetected);
    // Compares the number as well as the name, so renumbering the enum fails here.
    QCOMPARE(int(device.origin()), 1);
    QCOMPARE(int(device.deviceState()), 0);
    QCOMPARE(device.displayName(), QLatin1String("Run on Android"));
    QCOMPARE(device.kindDisplayName(), QLatin1String("Android"));
    QVERIFY(device.deviceInformation().isEmpty());
    // The device has no settings widget: the result is null.
    QVERIFY(!device.createConfigWidget());

    // One action, without a label, that does nothing.
    QCOMPARE(device.actionIds(), QList<Core::Id>({ Core::Id("Android Device") }));
    QCOMPARE(device.actionLabel(Core::Id("Android Device")), QString());
    QCOMPARE(device.actionLabel(Core::Id("Some.Other.Action")), QString());
    // Called with a null second argument. The unchanged name is checked afterwards as a sign that
    // the action left the device alone.
    device.performAction(Core::Id("Android Device"), nullptr);
    QCOMPARE(device.displayName(), QLatin1String("Run on Android"));
}

void tst_AndroidDevice::cloneIsADistinctEqualDevice()
{
    AndroidDevice device;
    // A name other than the default tells a real copy from a newly made device.
    device.setDisplayName(QLatin1String("Renamed"));
    const IDevice::Ptr copy = device.clone();
    QVERIFY(copy);
    // A different address and the derived type: the clone is neither the same object nor a plain
    // base device.
    QVERIFY(copy.data() != &device);
    QVERIFY(dynamic_cast<AndroidDevice *>(copy.data()));
    QCOMPARE(copy->type(), device.type());
    QCOMPARE(copy->id(), device.id());
    QCOMPARE(copy->displayName(), QLatin1String("Renamed"));
    QCOMPARE(copy->deviceState(), device.deviceState());
    QCOMPARE(copy->origin(), device.origin());
    // Not shared: changing the copy leaves the original alone.
    copy->setDisplayName(QLatin1String("Copy"));
    QCOMPARE(device.displayName(), QLatin1String("Renamed"));
}

void tst_AndroidDevice::factoryOffersOnlyRestoring()
{
    AndroidDeviceFactory factory;
    QCOMPARE(factory.objectName(), QLatin1String("AndroidDeviceFactory"));
    QVERIFY(!factory.parent());
    QCOMPARE(factory.offeredIds(), QList<Core::Id>({ Core::Id("Android.Device.Type") }));
    QCOMPARE(factory.deviceTypeDisplayName(Core::Id("Android.Device.Type")),
        QLatin1String("Android Device"));
    QCOMPARE(factory.deviceTypeDisplayName(Core::Id("GenericLinuxOsType")), QString());
    // The factory offers its type but makes no new devices: canCreate() is false, and create()
    // answers with a null pointer even for that type.
    QVERIFY(!factory.canCreate());
    QVERIFY(factory.create(Core::Id("Android.Device.Type")).isNull());
}

void tst_AndroidDevice::factoryClaimsOnlyAndroidMaps_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<bool>("claimed");
    QTest::newRow("saved Android device") << AndroidDevice().toMap() << true;
    // Takes a real saved map and replaces its type alone, so the row shows that the type decides
    // and not the other entries.
    QVariantMap other = AndroidDevice().toMap();
    other.insert(QLatin1String("OsType"), QLatin1String("GenericLinuxOsType"));
    QTest::newRow("another type") << other << false;
    QTest::newRow("empty") << QVariantMap() << false;
}

void tst_AndroidDevice::factoryClaimsOnlyAndroidMaps()
{
    QFETCH(QVariantMap, map);
    QFETCH(bool, claimed);
    // Holds the base class's reading of the type and the factory's answer to the same expectation.
    // An empty map yields a type that is not Android's.
    QCOMPARE(IDevice::typeFromMap(map) == Core::Id("Android.Device.Type"), claimed);
    QCOMPARE(AndroidDeviceFactory().canRestore(map), claimed);
}

void tst_AndroidDevice::restoredDeviceIsFresh()
{
    AndroidDevice saved;
    saved.setDisplayName(QLatin1String("My phone"));
    // Differs from the default state 0, so the check at the end can tell a fresh device from one
    // that was read back.
    saved.setDeviceState(IDevice::DeviceDisconnected);
    const QVariantMap map = saved.toMap();

    // The base reads back what it wrote ...
    AndroidDevice read;
    read.fromMap(map);
    QCOMPARE(read.displayName(), QLatin1String("My phone"));

    // ... but the factory makes a default device and reads nothing of the map.
    const IDevice::Ptr restored = AndroidDeviceFactory().restore(map);
    QVERIFY(dynamic_cast<AndroidDevice *>(restored.data()));
    QCOMPARE(restored->displayName(), QLatin1String("Run on Android"));
    QCOMPARE(int(restored->deviceState()), 0);
    // The id matches too, so the restored device takes the place of the saved one under the same
    // id.
    QCOMPARE(restored->id(), Core::Id("Android Device"));
}

// Runs with a QCoreApplication, so code tested here must not create widgets.
QTEST_GUILESS_MAIN(tst_AndroidDevice)

#include "tst_androiddevice.moc"
