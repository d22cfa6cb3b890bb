// The deploy step's settings as the user sees and uses them: the form, the choices its radio
// buttons and check box make on the step, the installer chosen in a file dialog, and the
// choice that falls back to the device's libraries once a deployment has done it.

#include <android/androiddeploystep.h>
#include <buildora/buildstepconfigwidget.h>
#include <buildora/buildsteplist.h>
#include <modaldialoganswerer.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Android::Internal::AndroidDeployAction;
using Android::Internal::AndroidDeployStep;
using Android::Internal::DeployLocalQtLibs;
using Android::Internal::InstallSviPackage;
using Android::Internal::NoDeployAction;

// A test works on a step made by init() and a form made by makeWidget(). It clicks the form and
// reads the step, or sets the step and reads the form, so both directions of the link between them
// are covered.
class tst_AndroidDeployStepWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void summary();
    void clicksChooseTheAction();
    void installerComesFromTheFileDialog();
    void cancelledFileDialogChangesNothing();
    void shownStateFollowsTheStep_data();
    void shownStateFollowsTheStep();
    void resetAfterDeploymentSelectsTheDevicesLibraries();

private:
    template<typename T>
    T *child(const char *name) const
    {
        // Null when the form has no child of this name and type; click() checks for that before it
        // uses the button.
        return m_widget->findChild<T *>(QLatin1String(name));
    }
    void makeWidget();
    // Clicks the button with the mouse, in a shown and active widget.
    static void click(QAbstractButton *button);

    // The step is built on the list and the widget on the step. Declared in this order, they are
    // destroyed in reverse, as cleanup() also does by hand.
    std::unique_ptr<Buildora::BuildStepList> m_list;
    std::unique_ptr<AndroidDeployStep> m_step;
    std::unique_ptr<Buildora::BuildStepConfigWidget> m_widget;
};

void tst_AndroidDeployStepWidget::init()
{
    // The list gets null for its first two arguments: the step is tested without a project around
    // it.
    m_list.reset(new Buildora::BuildStepList(
        nullptr, nullptr, Core::Id("Buildora.BuildSteps.Deploy")));
    m_step.reset(new AndroidDeployStep(m_list.get()));
}

void tst_AndroidDeployStepWidget::cleanup()
{
    // The widget goes before the step it shows, and the step before its list.
    m_widget.reset();
    m_step.reset();
    m_list.reset();
}

void tst_AndroidDeployStepWidget::makeWidget()
{
    // The caller of createConfigWidget() owns the result here. A test that checks the initial
    // display must set up the step before it calls this.
    m_widget.reset(m_step->createConfigWidget());
    m_widget->show();
    m_widget->activateWindow();
    // Showing a window is asynchronous; the clicks that follow need it on screen and active.
    QVERIFY(QTest::qWaitForWindowActive(m_widget.get()));
}

void tst_AndroidDeployStepWidget::click(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY(button->isVisible());
    // Aims 5 pixels from the left edge at half height: a button 20 pixels high is hit at (5, 10).
    // A radio button or check box reacts on its indicator and text only, so the centre of a
    // stretched one could miss.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
}

void tst_AndroidDeployStepWidget::form_data()
{
    // Each row describes one button of the untouched form. Of the radio buttons only
    // "devicesQtLibs" starts out checked, which fits a step that has no deploy action yet.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("devicesQtLibs") << "devicesQtLibs" << "Use devices qt libs"
                                   << "Use devices qt libs" << true << true;
    QTest::newRow("deployQtLibs")
        << "deployQtLibs" << "Deploy local qt libs"
        << "Push local qt libs to device.\nYou must have Qt libs compiled for that platform"
        << false << true;
    QTest::newRow("useLocalQtLibs") << "useLocalQtLibs" << "Use local qt libs"
                                    << "Check this option to force the application to use "
                                       "local qt libs instead of system libs."
                                    << false << true;
    QTest::newRow("editRulesFilePushButton")
        << "editRulesFilePushButton" << "Edit rules file" << "" << false << true;
    QTest::newRow("installSVI")
        << "installSVI" << "Install Sevrand system wide qt shared libraries installer"
        << "Choose and install Sevrand system wide qt shared libraries.\nThis option is useful "
           "when you want to try your application on devices which don't have Android Market "
           "(e.g. Android Emulator)."
        << false << true;
    // Disabled at first: it becomes usable once "installSVI" is selected, as
    // clicksChooseTheAction() shows.
    QTest::newRow("chooseButton") << "chooseButton" << "Choose apk" << "" << false << false;
}

void tst_AndroidDeployStepWidget::form()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    makeWidget();
    QCOMPARE(m_widget->objectName(), QLatin1String("AndroidDeployStepWidget"));
    QCOMPARE(m_widget->windowTitle(), QLatin1String("Form"));
    // Looked up by the common base class, so that one test body serves radio buttons, the check
    // box and push buttons.
    auto *button = m_widget->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    QCOMPARE(button->text(), text);
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(button->isChecked(), checked);
    QCOMPARE(button->isEnabled(), enabled);
}

void tst_AndroidDeployStepWidget::summary()
{
    makeWidget();
    QCOMPARE(m_widget->summaryText(), QLatin1String("<b>Deploy configurations</b>"));
    QCOMPARE(m_widget->displayName(), QLatin1String("<b>Deploy configurations</b>"));
}

void tst_AndroidDeployStepWidget::clicksChooseTheAction()
{
    makeWidget();
    auto *devices = child<QRadioButton>("devicesQtLibs");
    auto *deploy = child<QRadioButton>("deployQtLibs");
    auto *installer = child<QRadioButton>("installSVI");
    auto *useLocal = child<QCheckBox>("useLocalQtLibs");
    auto *choose = child<QPushButton>("chooseButton");

    // Pushing the local libraries also has the application use them.
    click(deploy);
    QVERIFY(deploy->isChecked());
    QCOMPARE(m_step->deployAction(), DeployLocalQtLibs);
    QVERIFY(useLocal->isChecked());
    QVERIFY(m_step->useLocalQtLibs());

    // Unticking the box changes the flag alone. Whether to push the libraries and whether to use
    // them are separate settings of the step.
    click(useLocal);
    QVERIFY(!m_step->useLocalQtLibs());
    QCOMPARE(m_step->deployAction(), DeployLocalQtLibs);

    // Going back to the device's libraries takes the action back as well, which gives the next
    // part a known start.
    click(devices);
    QCOMPARE(m_step->deployAction(), NoDeployAction);
    QVERIFY(!choose->isEnabled());

    // The installer button alone changes nothing but lets the user choose an apk.
    click(installer);
    // The radio buttons exclude each other, so the action alone tells that no installer is set
    // yet: it is still the one the previous click chose.
    QVERIFY(installer->isChecked());
    QVERIFY(!devices->isChecked() && !deploy->isChecked());
    QVERIFY(choose->isEnabled());
    QCOMPARE(m_step->deployAction(), NoDeployAction);
    click(devices);
    QVERIFY(!choose->isEnabled());
}

void tst_AndroidDeployStepWidget::installerComesFromTheFileDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The blank in the file name checks that the path is taken as a whole.
    const QString apk = dir.filePath(QLatin1String("Sevrand installer.apk"));
    // The dialog asks for an existing file, so an empty one is created for it to accept.
    QFile file(apk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // Started elsewhere, so that the home folder the dialog opens in is its own choice.
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    makeWidget();
    click(child<QRadioButton>("installSVI"));
    QString caption;
    QString directory;
    QStringList filters;
    // Starts with a value other than the expected one, so the comparison below cannot pass unless
    // the callback ran.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QWidget *parent = nullptr;
    // Set up before the click, because the click on "chooseButton" does not return until the modal
    // dialog is closed. The callback copies what it finds into locals of the test, since the
    // dialog may be gone by the time they are compared.
    TestKit::ModalDialogAnswerer answerer(
        [&](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            mode = dialog->fileMode();
            parent = dialog->parentWidget();
            // "fileNameEdit" is the line edit of Qt's own file dialog, so this depends on that
            // dialog being used instead of the platform's native one.
            dialog->findChild<QLineEdit *>(QLatin1String("fileNameEdit"))->setText(apk);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the base still runs the file dialog's own checks.
            static_cast<QDialog *>(dialog)->accept();
        },
        60000);
    click(child<QPushButton>("chooseButton"));
    // Restored before the checks: a failing check leaves the test at once, and the process must
    // not stay in a directory that is about to be removed.
    QDir::setCurrent(oldCurrent);
    QVERIFY(answerer.hasAnswered());
    QCOMPARE(caption, QLatin1String("Sevrand installer"));
    QCOMPARE(directory, QDir::homePath());
    QCOMPARE(filters, QStringList(QLatin1String("Android package (*.apk)")));
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(parent, m_widget.get());
    QCOMPARE(m_step->deployAction(), InstallSviPackage);
}

void tst_AndroidDeployStepWidget::cancelledFileDialogChangesNothing()
{
    makeWidget();
    click(child<QRadioButton>("installSVI"));
    TestKit::ModalDialogAnswerer answerer(TestKit::rejectDialog(), 60000);
    // Blocks until the answerer above has rejected the dialog.
    click(child<QPushButton>("chooseButton"));
    QVERIFY(answerer.hasAnswered());
    QCOMPARE(answerer.answeredClassName(), QLatin1String("QFileDialog"));
    // Selecting the installer button and then cancelling leaves the step as it was; only a chosen
    // file switches its action.
    QCOMPARE(m_step->deployAction(), NoDeployAction);
}

void tst_AndroidDeployStepWidget::shownStateFollowsTheStep_data()
{
    // The action travels as an int, so the enum needs no declaration as a metatype to be a column.
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("useLocal");
    QTest::addColumn<QString>("selected");

    QTest::newRow("nothing first") << int(NoDeployAction) << false << "devicesQtLibs";
    QTest::newRow("push the local libraries")
        << int(DeployLocalQtLibs) << true << "deployQtLibs";
    // An installer set earlier does not select "installSVI" when the form opens. Nevertheless the
    // step keeps the action, which the end of the test checks.
    QTest::newRow("installer: shown as the device's libraries")
        << int(InstallSviPackage) << true << "devicesQtLibs";
}

void tst_AndroidDeployStepWidget::shownStateFollowsTheStep()
{
    QFETCH(int, action);
    QFETCH(bool, useLocal);
    QFETCH(QString, selected);
    // The step is set up first and the form made afterwards, so the test sees what the form reads
    // on creation.
    m_step->setUseLocalQtLibs(useLocal);
    // The installer action is reached by giving the package path; the later check of the action
    // shows that this setter switches it too.
    if (action == InstallSviPackage)
        m_step->setDeploySVIPackagePath(QLatin1String("/x/installer.apk"));
    else
        m_step->setDeployAction(AndroidDeployAction(action));
    makeWidget();
    QVERIFY(m_widget->findChild<QRadioButton *>(selected)->isChecked());
    QCOMPARE(child<QCheckBox>("useLocalQtLibs")->isChecked(), useLocal);
    // Showing the step changes none of its choices.
    QCOMPARE(int(m_step->deployAction()), action);
    QCOMPARE(m_step->useLocalQtLibs(), useLocal);
}

void tst_AndroidDeployStepWidget::resetAfterDeploymentSelectsTheDevicesLibraries()
{
    makeWidget();
    click(child<QRadioButton>("deployQtLibs"));
    QCOMPARE(m_step->deployAction(), DeployLocalQtLibs);
    // What the step signals once it has pushed the libraries.
    emit m_step->resetDelopyAction();
    // The signal moves the selection in the form, and the step's action follows.
    QVERIFY(child<QRadioButton>("devicesQtLibs")->isChecked());
    QCOMPARE(m_step->deployAction(), NoDeployAction);
    // The application keeps using the local libraries it was given.
    QVERIFY(m_step->useLocalQtLibs());
}

QTEST_MAIN(tst_AndroidDeployStepWidget)

#include "tst_androiddeploystepwidget.moc"
