/*
 * Reads one plugin's description file and carries that plugin from the file to a running object
 * and back to deletion. The steps from resolving to running each demand the state the previous one
 * left, and refuse to go on once an error is recorded. Failures go through reportError(), which
 * leaves the state where it was. The library is loaded, checked and asked for its object in
 * loadLibrary(), and later steps work on that object until kill() deletes it. The public class
 * only reads or sets the private data, apart from the version comparison that matches dependencies
 * to plugins.
 */
#include "pluginspec.h"
#include "pluginspec_p.h"

#include "iplugin.h"

#include <utils/hostosinfo.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace Modulix {

// Both classes' messages are looked up under this one context, so translation files must list them
// there.
static QString tr(const char *text)
{
    return QCoreApplication::translate("Modulix::PluginSpec", text);
}

PluginSpec::PluginSpec()
    : d(new PluginSpecPrivate(this))
{
}

PluginSpec::~PluginSpec()
{
    delete d;
}

QString PluginSpec::name() const
{
    return d->name;
}
QString PluginSpec::version() const
{
    return d->version;
}
QString PluginSpec::compatVersion() const
{
    return d->compatVersion;
}
QString PluginSpec::vendor() const
{
    return d->vendor;
}
QString PluginSpec::copyright() const
{
    return d->copyright;
}
QString PluginSpec::description() const
{
    return d->description;
}
QString PluginSpec::url() const
{
    return d->url;
}
bool PluginSpec::isRequired() const
{
    return d->required;
}
QList<PluginDependency> PluginSpec::dependencies() const
{
    return d->dependencies;
}

QList<PluginArgumentDescription> PluginSpec::argumentDescriptions() const
{
    return d->argumentDescriptions;
}

QString PluginSpec::location() const
{
    return d->location;
}
QString PluginSpec::filePath() const
{
    return d->filePath;
}

// Derived from the plugin name, not read from the description: "Core" in /opt/plugins gives
// /opt/plugins/libCore.so on Linux. Whether the file exists is checked in loadLibrary().
QString PluginSpec::libraryPath() const
{
    using Utils::HostOsInfo;
    QString fileName;
    if (HostOsInfo::isWindowsHost())
        fileName = d->name + QLatin1String(".dll");
    else if (HostOsInfo::isMacHost())
        fileName = QLatin1String("lib") + d->name + QLatin1String(".dylib");
    else
        fileName = QLatin1String("lib") + d->name + QLatin1String(".so");
    return d->location + QLatin1Char('/') + fileName;
}

bool PluginSpec::isEnabled() const
{
    return d->enabled;
}

void PluginSpec::setEnabled(bool enabled)
{
    // A required plugin always loads: without it nothing else would work.
    d->enabled = enabled || d->required;
}

QList<PluginSpec *> PluginSpec::dependencySpecs() const
{
    return d->dependencySpecs;
}
PluginSpec::State PluginSpec::state() const
{
    return d->state;
}
bool PluginSpec::hasError() const
{
    return d->hasError;
}
QString PluginSpec::errorString() const
{
    return d->errorString;
}
IPlugin *PluginSpec::plugin() const
{
    return d->plugin;
}

// Versions are "major[.minor[.patch]][_build]" in decimal digits, like "2.5.81" or "1_3". Read
// by hand: a pattern would be compiled at every start of the program. As with a pattern whose
// end anchor allows it, one newline may end the text. A number too large for an int counts as
// 0. False for anything else.
static bool parseVersion(const QString &version, int parts[4])
{
    const int end = version.endsWith(QLatin1Char('\n')) ? version.size() - 1 : version.size();
    int pos = 0;
    // Reads digits from pos onwards and leaves pos on the first character after them. It fails
    // when there is no digit, so "2." and an empty text are invalid. The range test accepts ASCII
    // digits only, where QChar::isDigit() would take those of other scripts too.
    const auto readNumber = [&](int *number) {
        const int start = pos;
        while (pos < end && version.at(pos) >= QLatin1Char('0') && version.at(pos) <= QLatin1Char('9'))
            ++pos;
        if (pos == start)
            return false;
        *number = version.midRef(start, pos - start).toInt();
        return true;
    };
    // Parts the text leaves out count as 0, so "2.5" and "2.5.0" compare as equal.
    for (int i = 0; i < 4; ++i)
        parts[i] = 0;
    if (!readNumber(&parts[0]))
        return false;
    for (int i = 1; i <= 2 && pos < end && version.at(pos) == QLatin1Char('.'); ++i) {
        ++pos;
        if (!readNumber(&parts[i]))
            return false;
    }
    if (pos < end && version.at(pos) == QLatin1Char('_')) {
        ++pos;
        if (!readNumber(&parts[3]))
            return false;
    }
    return pos == end;
}

bool PluginSpec::isValidVersion(const QString &version)
{
    int parts[4];
    return parseVersion(version, parts);
}

// Compares part by part as numbers, so "2.5.81" is lower than "2.10" because 5 is less than 10.
// The result 0 means equal, but also comes back when either text does not parse; the description
// reader therefore validates versions before storing them.
int PluginSpec::versionCompare(const QString &version1, const QString &version2)
{
    int parts1[4];
    int parts2[4];
    if (!parseVersion(version1, parts1) || !parseVersion(version2, parts2))
        return 0;
    for (int i = 0; i < 4; ++i) {
        if (parts1[i] != parts2[i])
            return parts1[i] < parts2[i] ? -1 : 1;
    }
    return 0;
}

// The wanted version must lie between compatVersion and version, both included. A plugin with
// version 2.5.81 and compatVersion 2.4 provides 2.4.3, but neither 2.6 nor 2.3. Names must match
// exactly, including case.
bool PluginSpec::provides(const QString &pluginName, const QString &version) const
{
    if (pluginName != d->name)
        return false;
    return versionCompare(d->version, version) >= 0
        && versionCompare(d->compatVersion, version) <= 0;
}

// ---------------------------------------------------------------------------------------------

bool PluginSpecPrivate::reportError(const QString &text)
{
    // A later text replaces an earlier one. The constant false lets callers record the error and
    // leave in one statement.
    hasError = true;
    errorString = text;
    return false;
}

// The description file:
//   <plugin name="Core" version="2.5.81" compatVersion="2.5.81" required="true">
//       <vendor/> <copyright/> <description/> <url/>
//       <dependencyList><dependency name="..." version="..."/></dependencyList>
//       <argumentList><argument name="-color" parameter="color">text</argument></argumentList>
//   </plugin>
bool PluginSpecPrivate::read(const QString &fileName)
{
    const QFileInfo fi(fileName);
    filePath = fi.absoluteFilePath();
    location = fi.absolutePath();
    // Stays Invalid until the whole description has been accepted, so a failed read can never be
    // resolved.
    state = PluginSpec::Invalid;
    hasError = false;
    errorString.clear();

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return reportError(tr("Cannot open file %1 for reading: %2")
                               .arg(QDir::toNativeSeparators(filePath), file.errorString()));

    QXmlStreamReader reader(&file);
    // Skips the XML declaration and comments up to the first element, which has to be the plugin
    // element. Reading ends with that element's end tag; what follows it is not parsed.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() != QLatin1String("plugin")) {
            reader.raiseError(tr("Expected element \"plugin\" as top level element"));
            break;
        }
        readPluginElement(reader);
        break;
    }
    if (!reader.hasError() && name.isEmpty() && !hasError)
        reader.raiseError(tr("Expected element \"plugin\" as top level element"));
    // Errors raised by the element readers arrive here as well as real syntax errors, so both get
    // the file, line and column in one message.
    if (reader.hasError())
        return reportError(tr("Error parsing file %1: %2, at line %3, column %4")
                               .arg(QDir::toNativeSeparators(filePath), reader.errorString())
                               .arg(reader.lineNumber())
                               .arg(reader.columnNumber()));
    if (hasError)
        return false;
    state = PluginSpec::Read;
    return true;
}

// Expects the reader on the plugin start tag. Problems are raised on the reader instead of being
// returned, which also makes the reading loops stop.
void PluginSpecPrivate::readPluginElement(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    name = attributes.value(QLatin1String("name")).toString().trimmed();
    version = attributes.value(QLatin1String("version")).toString().trimmed();
    compatVersion = attributes.value(QLatin1String("compatVersion")).toString().trimmed();
    // Only the exact text "true" counts; "1", "True" or a missing attribute leave the plugin
    // optional.
    required = attributes.value(QLatin1String("required")).toString() == QLatin1String("true");
    if (name.isEmpty()) {
        reader.raiseError(tr("Missing attribute \"%1\"").arg(QLatin1String("name")));
        return;
    }
    // Plugin names become library file names; keep them to plain identifiers so that a
    // description file cannot point the loader outside its own directory.
    const bool plainName = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    });
    if (!plainName) {
        reader.raiseError(tr("Invalid plugin name \"%1\"").arg(name));
        return;
    }
    // A missing version attribute fails here too, since an empty text has no digits.
    if (!PluginSpec::isValidVersion(version)) {
        reader.raiseError(tr("Invalid version \"%1\"").arg(version));
        return;
    }
    // Without a compatVersion the accepted range shrinks to one point: version 2.5.81 then
    // provides 2.5.81 and nothing else.
    if (compatVersion.isEmpty()) {
        compatVersion = version;
    } else if (!PluginSpec::isValidVersion(compatVersion)) {
        reader.raiseError(tr("Invalid compatibility version \"%1\"").arg(compatVersion));
        return;
    }

    // Each branch must consume its element up to the end tag, because readNextStartElement() takes
    // the next end tag it meets as the end of the parent. Unknown elements are skipped with all
    // their children. After an error it returns false, so a failure in a nested reader ends this
    // loop as well.
    while (reader.readNextStartElement()) {
        // Refers to text held by the reader, so it is compared before the reader moves on and must
        // not be used after that.
        const QStringRef element = reader.name();
        // readElementText() raises an error on a child element, so markup inside these texts makes
        // the whole description fail.
        if (element == QLatin1String("vendor"))
            vendor = reader.readElementText().trimmed();
        else if (element == QLatin1String("copyright"))
            copyright = reader.readElementText().trimmed();
        else if (element == QLatin1String("description"))
            description = reader.readElementText().trimmed();
        else if (element == QLatin1String("url"))
            url = reader.readElementText().trimmed();
        else if (element == QLatin1String("dependencyList"))
            readDependencies(reader);
        else if (element == QLatin1String("argumentList"))
            readArguments(reader);
        else
            reader.skipCurrentElement();
    }
}

void PluginSpecPrivate::readDependencies(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("dependency")) {
            reader.skipCurrentElement();
            continue;
        }
        PluginDependency dep;
        dep.name = reader.attributes().value(QLatin1String("name")).toString().trimmed();
        dep.version = reader.attributes().value(QLatin1String("version")).toString().trimmed();
        if (dep.name.isEmpty()) {
            reader.raiseError(tr("Missing attribute \"%1\"").arg(QLatin1String("name")));
            return;
        }
        if (dep.version.isEmpty())
            dep.version = QLatin1String("0");
        if (!PluginSpec::isValidVersion(dep.version)) {
            reader.raiseError(tr("Invalid version \"%1\"").arg(dep.version));
            return;
        }
        dependencies.append(dep);
        // Moves past the end tag even when the element is empty. Otherwise the next call would see
        // that end tag and stop the loop after the first dependency.
        reader.skipCurrentElement();
    }
}

void PluginSpecPrivate::readArguments(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("argument")) {
            reader.skipCurrentElement();
            continue;
        }
        PluginArgumentDescription arg;
        // Attributes have to be fetched before readElementText(), which moves the reader on to the
        // end tag.
        arg.name = reader.attributes().value(QLatin1String("name")).toString().trimmed();
        arg.parameter = reader.attributes().value(QLatin1String("parameter")).toString().trimmed();
        arg.description = reader.readElementText().trimmed();
        // A missing name is empty and so fails this test too.
        if (!arg.name.startsWith(QLatin1Char('-'))) {
            reader.raiseError(tr("Invalid option \"%1\"").arg(arg.name));
            return;
        }
        argumentDescriptions.append(arg);
    }
}

// Looks for a provider of each dependency among the given plugins; without dependencies it
// succeeds at once. Whether a provider is enabled plays no part here.
bool PluginSpecPrivate::resolveDependencies(const QList<PluginSpec *> &specs)
{
    if (hasError)
        return false;
    if (state == PluginSpec::Resolved)
        state = PluginSpec::Read; // resolve again, the set of plugins may have changed
    if (state != PluginSpec::Read)
        return reportError(tr("Resolving dependencies failed because state != Read"));
    QList<PluginSpec *> resolved;
    QStringList missing;
    for (const PluginDependency &dep : qAsConst(dependencies)) {
        PluginSpec *found = nullptr;
        for (PluginSpec *spec : specs) {
            // The first match in list order wins, so the order of specs decides between several
            // providers.
            if (spec->provides(dep.name, dep.version)) {
                found = spec;
                break;
            }
        }
        if (!found)
            missing << tr("Could not resolve dependency '%1(%2)'").arg(dep.name, dep.version);
        else
            resolved.append(found);
    }
    // All missing dependencies are gathered first, so the user sees them in one message. The
    // stored list is replaced only when every dependency was found.
    if (!missing.isEmpty())
        return reportError(missing.join(QLatin1Char('\n')));
    dependencySpecs = resolved;
    state = PluginSpec::Resolved;
    return true;
}

// Loads the library, compares its verification text and only then asks for the plugin object, so
// the object of a mismatching library is never created. Calling it again once the plugin is Loaded
// succeeds without doing anything.
bool PluginSpecPrivate::loadLibrary(const QByteArray &expectedVerificationData)
{
    if (hasError)
        return false;
    if (state != PluginSpec::Resolved) {
        if (state == PluginSpec::Loaded)
            return true;
        return reportError(tr("Loading the library failed because state != Resolved"));
    }
    const QString libPath = q->libraryPath();
    if (!QFileInfo::exists(libPath))
        return reportError(
            tr("Plugin library %1 not found").arg(QDir::toNativeSeparators(libPath)));

    library.reset(new QLibrary(libPath));
    if (!library->load())
        return reportError(tr("Cannot load plugin library %1: %2")
                               .arg(QDir::toNativeSeparators(libPath), library->errorString()));

    // Destroying a QLibrary does not unload the library, so the explicit unload() has to come
    // first.
    auto dropLibrary = [this] {
        library->unload();
        library.reset();
    };

    using VerificationFunction = const char *(*)();
    auto verification = reinterpret_cast<VerificationFunction>(
        library->resolve("qt_plugin_query_verification_data"));
    if (!verification) {
        dropLibrary();
        return reportError(tr("Plugin library %1 does not export %2")
                               .arg(QDir::toNativeSeparators(libPath),
                                   QLatin1String("qt_plugin_query_verification_data")));
    }
    const char *verificationText = verification();
    // Copies the text while the library is still loaded: the pointer leads into the library's
    // memory, which dropLibrary() gives up before the message below is built. A null pointer is
    // treated as an empty text.
    const QByteArray actual = verificationText ? QByteArray(verificationText) : QByteArray();
    if (actual != expectedVerificationData) {
        dropLibrary();
        // Joins a text of several lines for the message: "a\nb" becomes "a; b".
        const auto oneLine
            = [](QByteArray text) { return QString::fromUtf8(text.replace('\n', "; ")); };
        return reportError(tr("Plugin library %1 was built for a different Qt or compiler and "
                              "is not loaded (plugin verification data mismatch).\n"
                              "Expected: %2\nFound: %3")
                               .arg(QDir::toNativeSeparators(libPath),
                                   oneLine(expectedVerificationData), oneLine(actual)));
    }

    using InstanceFunction = QObject *(*)();
    auto instance = reinterpret_cast<InstanceFunction>(library->resolve("qt_plugin_instance"));
    if (!instance) {
        dropLibrary();
        return reportError(
            tr("Plugin library %1 does not export %2")
                .arg(QDir::toNativeSeparators(libPath), QLatin1String("qt_plugin_instance")));
    }
    QObject *object = instance();
    // The cast gives null for a null object too, so a library that returns nothing ends in the
    // same error.
    auto pluginObject = qobject_cast<IPlugin *>(object);
    if (!pluginObject) {
        // The object belongs to the library; it cannot be unloaded safely any more.
        return reportError(tr("Plugin %1 is not derived from Modulix::IPlugin").arg(name));
    }
    plugin = pluginObject;
    // Set before initializePlugin() runs, so the link to the description already exists when the
    // plugin's own code starts.
    plugin->m_spec = q;
    state = PluginSpec::Loaded;
    return true;
}

bool PluginSpecPrivate::initializePlugin(const QStringList &arguments)
{
    if (hasError)
        return false;
    if (state != PluginSpec::Loaded) {
        if (state == PluginSpec::Initialized)
            return true;
        return reportError(tr("Initializing the plugin failed because state != Loaded"));
    }
    if (!plugin)
        return reportError(tr("Internal error: have no plugin instance to initialize"));
    QString err;
    // On failure the state stays Loaded and the error is set. prepareShutdown() then passes the
    // plugin by, while kill() still deletes it.
    if (!plugin->initializePlugin(arguments, &err)) {
        return reportError(err.isEmpty() ? tr("Plugin initialization failed")
                                         : tr("Plugin initialization failed: %1").arg(err));
    }
    state = PluginSpec::Initialized;
    return true;
}

bool PluginSpecPrivate::initializeExtensions()
{
    if (hasError)
        return false;
    if (state != PluginSpec::Initialized) {
        if (state == PluginSpec::Running)
            return true;
        return reportError(
            tr("Cannot perform the all-initialized step because state != Initialized"));
    }
    if (!plugin)
        return reportError(tr("Internal error: have no plugin instance"));
    plugin->allPluginsInitialized();
    // Set after the call, so state() still reports Initialized while allPluginsInitialized() runs.
    // That call returns nothing, so this step cannot fail once it is reached.
    state = PluginSpec::Running;
    return true;
}

// False means either that the plugin was not in a condition to run this step or that
// initializeLater() itself returned false. No error is recorded in either case.
bool PluginSpecPrivate::delayedInitialize()
{
    if (hasError || state != PluginSpec::Running || !plugin)
        return false;
    return plugin->initializeLater();
}

int PluginSpecPrivate::prepareShutdown()
{
    // A plugin that failed or has no object is not called; the synchronous answer tells the caller
    // there is nothing to wait for.
    if (hasError || !plugin)
        return IPlugin::SynchronousShutdown;
    if (state != PluginSpec::Running && state != PluginSpec::Initialized)
        return IPlugin::SynchronousShutdown;
    // Set before the call, so a repeated or nested prepareShutdown() does not reach the plugin a
    // second time.
    state = PluginSpec::Stopped;
    return plugin->prepareShutdown();
}

// Works in any state, with or without an error, and does nothing on a second call because the
// pointer is null by then. The library is not unloaded here: the plugin's destructor is code
// inside it.
void PluginSpecPrivate::kill()
{
    if (!plugin)
        return;
    delete plugin;
    plugin = nullptr;
    state = PluginSpec::Deleted;
}

} // namespace Modulix
