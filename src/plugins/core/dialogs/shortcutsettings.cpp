/*
 * Lists the registered commands in a tree, one row per command under a bold section row, and lets
 * the user edit their key sequences. Each command has a ShortcutItem that joins it to its row and
 * holds the edited key, so the command itself stays unchanged until apply(). Pressed keys arrive
 * through eventFilter(), gather in m_keys and reach the selected item in
 * targetIdentifierChanged(). Import and reset to defaults write to the items directly and then
 * mark conflicts anew. The items live from initialize() to finish(), and initialize() does nothing
 * before createPage().
 */
#include "shortcutsettings.h"

#include "../actionmanager/actionmanager.h"
#include "../actionmanager/command.h"
#include "../actionmanager/command_p.h"
#include "../actionmanager/commandsfile.h"
#include "../coreconstants.h"
#include "../documentmanager.h"
#include "../icore.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QTreeWidgetItem>


static const int userRole = Qt::UserRole;

namespace Core {
namespace Internal {

namespace {

// The contexts a command was registered for. An action command's context() is the effective
// context of its last re-targeting, which every command shares in a running IDE; comparing
// that would mark every pair of equal keys as a conflict, so ask for its registration contexts.
Context registeredContext(Command *command)
{
    Context context;
    if (auto *action = qobject_cast<Action *>(command)) {
        for (int id : action->contexts())
            context.add(id);
    } else
        context = command->context();
    // The id 0 stands for "registered without a context", which no effective context holds:
    // such a command never takes its key, so it conflicts with nothing.
    Context result;
    // Repeats are dropped as well: the ids 0, 5, 5 leave just 5, and a lone 0 leaves an empty
    // context.
    for (int id : context) {
        if (id != 0 && !result.contains(id))
            result.add(id);
    }
    return result;
}

bool contextsCollide(const Context &a, const Context &b, int globalId)
{
    // This test has to come before the one for the global id: otherwise a command without any
    // context would conflict with every global command that has the same key.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a.contains(globalId) || b.contains(globalId))
        return true;
    for (int id : b) {
        if (a.contains(id))
            return true;
    }
    return false;
}

QString schemeFilter()
{
    // The save dialog takes the file suffix from the parentheses: "mykeys" becomes "mykeys.kms". A
    // translation has to keep the pattern there, at the end of the text.
    return ShortcutSettings::tr("Keyboard Mapping Scheme (*.kms)");
}

QString schemeDirectory()
{
    return ICore::resourcePath() + QLatin1String("/schemes/");
}

} // namespace

ShortcutSettings::ShortcutSettings(QObject *parent)
    : CommandMappings(parent)
{
    if (ActionManager *am = ActionManager::instance()) {
        // Commands can be registered long before the page is shown; initialize() ignores the
        // signal until createPage() has set m_initialized.
        connect(am, &ActionManager::commandListChanged, this, &ShortcutSettings::initialize);
    }

    setId(QLatin1String("B.Keyboard"));
    setDisplayName(tr("Keyboard"));
    setCategory(QLatin1String("A.Core"));
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

ShortcutSettings::~ShortcutSettings()
{
    // Covers a page that was never finished; finish() empties the list, so nothing is deleted
    // twice. The commands are not owned by the items and stay.
    qDeleteAll(m_items);
}

// Some labels carry markup for tool tips ("Switch to <b>Edit</b> mode"); the tree shows text.
static QString plainLabel(const QString &label)
{
    // Plain text is returned untouched, since reading it as HTML would collapse its line breaks
    // and runs of spaces.
    if (!Qt::mightBeRichText(label))
        return label;
    return QTextDocumentFragment::fromHtml(label).toPlainText();
}

QWidget *ShortcutSettings::createPage(QWidget *parent)
{
    // Set before the base class builds the page, so that a call of initialize() from there on
    // fills the tree instead of returning at once.
    m_initialized = true;
    m_keys[0] = m_keys[1] = m_keys[2] = m_keys[3] = 0;
    m_keyCount = 0;

    QWidget *w = CommandMappings::createPage(parent);

    const QString pageTitle = tr("Keyboard Shortcuts");
    const QString targetLabelText = tr("Key sequence:");
    const QString editTitle = tr("Shortcut");

    setPageTitle(pageTitle);
    setTargetLabelText(targetLabelText);
    setTargetEditTitle(editTitle);
    setTargetHeader(editTitle);
    // Key sequences show whole, also those recorded after the page was laid out.
    if (QTreeWidget *tree = commandList())
        tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    // Built on the first createPage() and kept after finish(), so the page can be found by its
    // texts while it is closed.
    if (m_searchKeywords.isEmpty()) {
        m_searchKeywords = QLatin1Char(' ') + pageTitle + QLatin1Char(' ') + targetLabelText
            + QLatin1Char(' ') + editTitle;
    }

    return w;
}

void ShortcutSettings::apply()
{
    // Writes every listed command, changed or not. The items stay as they are, so editing can go
    // on and apply() can run again.
    for (ShortcutItem *item : qAsConst(m_items))
        item->m_cmd->setKeySequence(item->m_key);
}

void ShortcutSettings::finish()
{
    // Edits that apply() has not written are dropped here.
    qDeleteAll(m_items);
    m_items.clear();

    CommandMappings::finish();
    m_initialized = false;
}

bool ShortcutSettings::matches(const QString &s) const
{
    // A part of the text is enough: "key seq" finds "Key sequence:". Before the first createPage()
    // the keywords are empty, and no search text but an empty one matches.
    return m_searchKeywords.contains(s, Qt::CaseInsensitive);
}

bool ShortcutSettings::eventFilter(QObject *o, QEvent *e)
{
    Q_UNUSED(o)

    switch (e->type()) {
    case QEvent::KeyPress:
        // The event is consumed even when handleKeyEvent() ignores the key, so the edit never
        // inserts typed characters itself; its text is set from the recorded keys.
        handleKeyEvent(static_cast<QKeyEvent *>(e));
        return true;
    case QEvent::Shortcut:
    case QEvent::KeyRelease:
        return true;
    case QEvent::ShortcutOverride:
        // Keep the application's shortcuts from firing while a key sequence is recorded.
        e->accept();
        return true;
    default:
        return false;
    }
}

// Messages go over the options dialog that shows the page.
QWidget *ShortcutSettings::dialogParent() const
{
    if (QTreeWidget *list = commandList())
        return list->window();
    return ICore::mainWindow();
}

ShortcutItem *ShortcutSettings::currentItem() const
{
    QTreeWidget *list = commandList();
    if (!list)
        return nullptr;
    QTreeWidgetItem *current = list->currentItem();
    if (!current)
        return nullptr;
    // A section row has no data here and yields null, so callers treat it like no selection.
    return current->data(0, userRole).value<ShortcutItem *>();
}

void ShortcutSettings::commandChanged(QTreeWidgetItem *current)
{
    CommandMappings::commandChanged(current);
    if (!current || !current->data(0, userRole).isValid())
        return;
    if (ShortcutItem *scitem = current->data(0, userRole).value<ShortcutItem *>())
        loadKeySequence(scitem->m_key);
}

void ShortcutSettings::targetIdentifierChanged()
{
    ShortcutItem *scitem = currentItem();
    if (!scitem)
        return;
    // Unused entries are 0 and end the sequence: after a single Ctrl+K the other three add
    // nothing. With all four at 0 the sequence is empty and the command has no key.
    scitem->m_key = QKeySequence(m_keys[0], m_keys[1], m_keys[2], m_keys[3]);
    // Modified means different from the default, not from what the command uses now, so a row set
    // back to its default loses the mark even before apply().
    setModified(scitem->m_item, scitem->m_key != scitem->m_cmd->defaultKeySequence());
    scitem->m_item->setText(2, scitem->m_key.toString(QKeySequence::NativeText));
    resetCollisionMarker(scitem);
    markCollisions(scitem);
}

void ShortcutSettings::loadKeySequence(const QKeySequence &key)
{
    m_keys[0] = m_keys[1] = m_keys[2] = m_keys[3] = 0;
    // A QKeySequence holds at most four keys, so they fit m_keys. The count makes the next key
    // press extend the loaded sequence: Ctrl+K followed by a pressed Ctrl+C becomes "Ctrl+K,
    // Ctrl+C".
    m_keyCount = key.count();
    for (int i = 0; i < m_keyCount; ++i)
        m_keys[i] = key[i];
    // The text changes last, because targetIdentifierChanged() reads m_keys and not the text.
    if (QLineEdit *edit = targetEdit())
        edit->setText(key.toString(QKeySequence::NativeText));
}

void ShortcutSettings::resetTargetIdentifier()
{
    // Loads the default into the recorded keys and the edit; the item's own key is written in
    // targetIdentifierChanged().
    if (ShortcutItem *scitem = currentItem())
        loadKeySequence(scitem->m_cmd->defaultKeySequence());
}

void ShortcutSettings::removeTargetIdentifier()
{
    m_keyCount = 0;
    m_keys[0] = m_keys[1] = m_keys[2] = m_keys[3] = 0;
    if (QLineEdit *edit = targetEdit())
        edit->clear();
}

void ShortcutSettings::importAction()
{
    const QString fileName = QFileDialog::getOpenFileName(
        nullptr, tr("Import Keyboard Mapping Scheme"), schemeDirectory(), schemeFilter());
    if (!fileName.isEmpty())
        importScheme(fileName);
}

void ShortcutSettings::importScheme(const QString &fileName)
{
    CommandsFile cf(fileName);
    QString errorString;
    QStringList warnings;
    const QMap<QString, QKeySequence> mapping = cf.importCommands(&errorString, &warnings);
    // Checked before any item is touched, so a file that cannot be read leaves all edits as they
    // were.
    if (!errorString.isEmpty()) {
        QMessageBox::warning(dialogParent(), tr("Import Keyboard Mapping Scheme"),
            tr("The keyboard mapping scheme cannot be read; no key sequence "
               "was changed.\n%1")
                .arg(errorString));
        return;
    }

    QTreeWidgetItem *current = commandList() ? commandList()->currentItem() : nullptr;
    for (ShortcutItem *item : qAsConst(m_items)) {
        const QString sid = item->m_cmd->id().toString();
        const auto it = mapping.constFind(sid);
        // A command that the file does not name keeps its key; one named with an empty sequence
        // loses it.
        if (it == mapping.constEnd())
            continue;
        item->m_key = it.value();
        item->m_item->setText(2, item->m_key.toString(QKeySequence::NativeText));
        // The selected command's new key must also replace the recorded keys, or the next key
        // press would extend the old sequence.
        if (item->m_item == current)
            commandChanged(item->m_item);
        setModified(item->m_item, item->m_key != item->m_cmd->defaultKeySequence());
    }

    // Needs a loop of its own, after all keys are new. If two commands swap Ctrl+1 and Ctrl+2,
    // marking in the loop above would compare the first one's new Ctrl+2 with the second one's old
    // Ctrl+2 and leave a false red mark. Resetting and marking can share this loop: a mark cleared
    // on a later item is set again when that item looks for its own conflicts.
    for (ShortcutItem *item : qAsConst(m_items)) {
        resetCollisionMarker(item);
        markCollisions(item);
    }

    if (!warnings.isEmpty()) {
        QMessageBox::warning(dialogParent(), tr("Import Keyboard Mapping Scheme"),
            tr("These commands keep their key sequences:\n%1")
                .arg(warnings.join(QLatin1Char('\n'))));
    }
}

void ShortcutSettings::exportAction()
{
    const QString fileName = DocumentManager::getSaveFileNameWithExtension(
        tr("Export Keyboard Mapping Scheme"), schemeDirectory(), schemeFilter());
    if (!fileName.isEmpty())
        exportScheme(fileName);
}

bool ShortcutSettings::exportScheme(const QString &fileName)
{
    CommandsFile cf(fileName);
    QString errorString;
    if (cf.exportCommands(m_items, &errorString))
        return true;
    QMessageBox::warning(dialogParent(), tr("Export Keyboard Mapping Scheme"),
        tr("The keyboard mapping scheme was not written.\n%1").arg(errorString));
    return false;
}

void ShortcutSettings::defaultAction()
{
    QTreeWidgetItem *current = commandList() ? commandList()->currentItem() : nullptr;
    for (ShortcutItem *item : qAsConst(m_items)) {
        // Changes only the edited key; the command gets its default back with apply().
        item->m_key = item->m_cmd->defaultKeySequence();
        item->m_item->setText(2, item->m_key.toString(QKeySequence::NativeText));
        setModified(item->m_item, false);
        if (item->m_item == current)
            commandChanged(current);
    }

    for (ShortcutItem *item : qAsConst(m_items)) {
        resetCollisionMarker(item);
        markCollisions(item);
    }
}

void ShortcutSettings::clear()
{
    if (QTreeWidget *tree = commandList()) {
        // Runs from the last row down, as taking a row shifts those after it. Deleting a section
        // row deletes its command rows too. The rows go before the items because they hold plain
        // pointers to them.
        for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
            delete tree->takeTopLevelItem(i);
    }
    qDeleteAll(m_items);
    m_items.clear();
}

void ShortcutSettings::initialize()
{
    if (!m_initialized)
        return;
    clear();
    QTreeWidget *tree = commandList();
    QMap<QString, QTreeWidgetItem *> sections;

    for (Command *c : ActionManager::commands()) {
        if (c->hasAttribute(Command::KeyboardPageExcluded))
            continue;
        if (c->action() && c->action()->isSeparator())
            continue;

        auto *item = new QTreeWidgetItem;
        auto *s = new ShortcutItem;
        m_items.append(s);
        s->m_cmd = c;
        s->m_item = item;

        const QString identifier = c->id().toString();
        // Split at the first dot: "Core.File.Open" is listed as "File.Open" under "Core". Without
        // a dot, indexOf() gives -1 and the whole id serves as both section and name.
        const int pos = identifier.indexOf(QLatin1Char('.'));
        const QString section = identifier.left(pos);
        const QString subId = identifier.mid(pos + 1);
        if (!sections.contains(section)) {
            auto *sectionItem = new QTreeWidgetItem(tree, QStringList(section));
            QFont f = sectionItem->font(0);
            f.setBold(true);
            sectionItem->setFont(0, f);
            sections.insert(section, sectionItem);
            tree->expandItem(sectionItem);
        }
        sections[section]->addChild(item);

        // Each rebuild starts from the sequences the commands have now.
        s->m_key = c->keySequence();
        item->setText(0, subId);
        item->setText(1, plainLabel(c->label()));
        item->setText(2, s->m_key.toString(QKeySequence::NativeText));
        if (s->m_key != c->defaultKeySequence())
            setModified(item, true);

        item->setData(0, userRole, QVariant::fromValue(s));

        // Compares with the rows made so far. That is enough, since a conflict marks both rows
        // once the later of the two is added. The key and row must be set by then.
        markCollisions(s);
    }
    // The rows are new, so the current filter has to be applied to them again.
    filterChanged(filterText());
}

void ShortcutSettings::handleKeyEvent(QKeyEvent *e)
{
    int nextKey = e->key();
    // A modifier pressed alone, or a key that Qt cannot name, is no key of a sequence.
    if (m_keyCount > 3 || nextKey == 0 || nextKey == Qt::Key_unknown || nextKey == Qt::Key_Control
        || nextKey == Qt::Key_Shift || nextKey == Qt::Key_Meta || nextKey == Qt::Key_Alt
        || nextKey == Qt::Key_Super_L || nextKey == Qt::Key_Super_R || nextKey == Qt::Key_AltGr) {
        return;
    }

    nextKey |= translateModifiers(e->modifiers(), e->text());
    // The check above keeps the index at 3 or less; a fifth key is ignored until the recorded keys
    // are cleared or replaced.
    m_keys[m_keyCount] = nextKey;
    ++m_keyCount;
    const QKeySequence ks(m_keys[0], m_keys[1], m_keys[2], m_keys[3]);
    if (QLineEdit *edit = targetEdit())
        edit->setText(ks.toString(QKeySequence::NativeText));
    e->accept();
}

int ShortcutSettings::translateModifiers(Qt::KeyboardModifiers state, const QString &text)
{
    int result = 0;
    // A symbol typed with Shift ("!") already carries the Shift in the symbol.
    if ((state & Qt::ShiftModifier)
        && (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isLetterOrNumber()
            || text.at(0).isSpace())) {
        // Shift is kept for letters ("A"), for keys without text such as F5, and for control
        // characters, which are not printable.
        result |= Qt::SHIFT;
    }
    if (state & Qt::ControlModifier)
        result |= Qt::CTRL;
    if (state & Qt::MetaModifier)
        result |= Qt::META;
    if (state & Qt::AltModifier)
        result |= Qt::ALT;
    return result;
}

// Only adds marks, on both rows of a conflict, and never clears one. Callers reset the item's
// marker first when its key may have changed.
void ShortcutSettings::markCollisions(ShortcutItem *item)
{
    if (item->m_key.isEmpty())
        return;

    const int globalId = Context(Constants::C_GLOBAL).at(0);
    const Context itemContext = registeredContext(item->m_cmd);

    for (ShortcutItem *currentItem : qAsConst(m_items)) {
        // Only whole sequences are compared: "Ctrl+K" and "Ctrl+K, Ctrl+C" are not marked, though
        // one begins the other. Empty sequences would all be equal, so they are skipped.
        if (currentItem == item || currentItem->m_key.isEmpty()
            || currentItem->m_key != item->m_key) {
            continue;
        }
        if (contextsCollide(itemContext, registeredContext(currentItem->m_cmd), globalId)) {
            currentItem->m_item->setForeground(2, Qt::red);
            item->m_item->setForeground(2, Qt::red);
        }
    }
}

void ShortcutSettings::resetCollisionMarker(ShortcutItem *item)
{
    QTreeWidget *tree = commandList();
    if (!tree)
        return;
    // Uses the tree's own text colour, so an unmarked row follows the palette rather than a fixed
    // colour.
    item->m_item->setForeground(2, tree->palette().windowText());
}

void ShortcutSettings::resetCollisionMarkers()
{
    for (ShortcutItem *item : qAsConst(m_items))
        resetCollisionMarker(item);
}

} // namespace Internal
} // namespace Core
