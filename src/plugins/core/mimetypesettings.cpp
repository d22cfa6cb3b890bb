/*
 * Runs the options page on which the user edits the globs and magic headers of MIME types. Edits
 * pass through three stages: they sit in the widgets while a type is current, are committed to the
 * model's copy when another becomes current or on apply(), and reach the database and the user's
 * file in finish(), provided apply() came before. The pending rows tell which widget contents are
 * not committed yet, the modified rows which types finish() has to write. A table row keeps a link
 * to the rule it was read from, so that nested rules survive an edit.
 */
#include "mimetypesettings.h"
#include "ui_mimetypesettingspage.h"

#include "coreconstants.h"
#include "icore.h"
#include "magicbyterule.h"
#include "magicrulematcher.h"
#include "magicstringrule.h"
#include "mimedatabase.h"
#include "mimetypemagicdialog.h"
#include "mimetypesettingsmodel.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QTableWidgetItem>

#include <algorithm>

namespace Core {
namespace Internal {

// Where a row of the magic table came from: a rule of the type as read, with the nested rules
// that only a definition file can give it. The table edits the top-level rule; its nested
// rules go along unchanged.
struct MagicRuleOrigin
{
    // Held besides the rule because subRules() and copySubRules() look nested rules up in their
    // matcher, and a commit may have replaced the type's own list by then.
    MagicRuleMatcherPtr matcher;
    QSharedPointer<MagicRule> rule;
};

// Set on the first cell of a row: the index into m_ruleOrigins. A row the user added has no such
// data.
static const int kOriginRole = Qt::UserRole + 1;

static void configureTableView(QTableView *tableView)
{
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->verticalHeader()->hide();
    tableView->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView *header = tableView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Interactive);
    header->resizeSection(0, header->defaultSectionSize() * 4);
    header->setHighlightSections(false);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

class MimeTypeSettingsPrivate : public QObject
{
    Q_OBJECT

public:
    MimeTypeSettingsPrivate();
    ~MimeTypeSettingsPrivate() override;

    void configureUi(QWidget *page);

    void commitPatterns();
    void commitMagicHeaders();
    void markPatternsRow(int row);
    void markMagicRow(int row);
    void addModifiedRow(int row);
    void clearPendingRows();
    MagicHeaderData magicHeaderAt(int row) const;
    void setMagicHeaderRow(int row, const MagicHeaderData &data);
    void appendMagicHeaderRow(const MagicHeaderData &data);
    bool checkSelectedMimeType() const;
    bool checkSelectedMagicHeader() const;
    void writeModifiedMimeTypes();
    void resetState();
    void apply();
    void finish();

    QString m_keywords;
    MimeTypeSettingsModel *m_model;
    // The row whose patterns text was edited and is not yet in the model, or -1; m_magicRow is the
    // same for the magic table.
    int m_patternsRow = -1;
    int m_magicRow = -1;
    bool m_resetRequested = false;
    bool m_applied = false;
    // May name a row more than once, say for its patterns and again for its magic headers;
    // writeModifiedMimeTypes() removes the duplicates.
    QList<int> m_modifiedRows;
    Ui::MimeTypeSettingsPage m_ui;
    // Becomes null when the page is destroyed, and the widgets in m_ui go with it; test it before
    // using them outside the page's own signals.
    QPointer<QWidget> m_page;
    QList<MagicRuleOrigin> m_ruleOrigins;
    // Types whose last write to the user's file failed; they are written again with the next
    // change, so that a full disk or a locked folder loses nothing the user changed.
    QStringList m_unsavedTypes;

private slots:
    void syncData(const QModelIndex &current, const QModelIndex &previous);
    void handlePatternEdited();
    void addMagicHeader();
    void removeMagicHeader();
    void editMagicHeader();
    void resetMimeTypes();

private:
    QModelIndex currentTypeIndex() const;
};

MimeTypeSettingsPrivate::MimeTypeSettingsPrivate()
    : m_model(new MimeTypeSettingsModel)
{
}

MimeTypeSettingsPrivate::~MimeTypeSettingsPrivate()
{
    delete m_model;
}

void MimeTypeSettingsPrivate::configureUi(QWidget *page)
{
    m_page = page;
    m_ui.setupUi(page);
    m_ruleOrigins.clear();
    m_model->load();
    m_ui.mimeTypesTableView->setModel(m_model);
    configureTableView(m_ui.mimeTypesTableView);
    configureTableView(m_ui.magicHeadersTableWidget);

    // setModel() gave the view this selection model, so the connection has to come after it.
    connect(m_ui.mimeTypesTableView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &MimeTypeSettingsPrivate::syncData);
    // textEdited() is not emitted by setText(), so showing a type in syncData() does not mark it
    // as changed.
    connect(m_ui.patternsLineEdit, &QLineEdit::textEdited, this,
        &MimeTypeSettingsPrivate::handlePatternEdited);
    connect(
        m_ui.addMagicButton, &QPushButton::clicked, this, &MimeTypeSettingsPrivate::addMagicHeader);
    connect(m_ui.removeMagicButton, &QPushButton::clicked, this,
        &MimeTypeSettingsPrivate::removeMagicHeader);
    connect(m_ui.editMagicButton, &QPushButton::clicked, this,
        &MimeTypeSettingsPrivate::editMagicHeader);
    connect(
        m_ui.resetButton, &QPushButton::clicked, this, &MimeTypeSettingsPrivate::resetMimeTypes);
}

QModelIndex MimeTypeSettingsPrivate::currentTypeIndex() const
{
    if (!m_page)
        return QModelIndex();
    return m_ui.mimeTypesTableView->selectionModel()->currentIndex();
}

void MimeTypeSettingsPrivate::syncData(const QModelIndex &current, const QModelIndex &previous)
{
    // The widgets still show the previous type, so its edits are committed before anything is
    // cleared; commitMagicHeaders() also needs m_ruleOrigins for the nested rules.
    if (previous.isValid()) {
        if (previous.row() == m_patternsRow)
            commitPatterns();
        if (previous.row() == m_magicRow)
            commitMagicHeaders();
        // The rows stay in m_modifiedRows; just the mark for uncommitted text goes, so that
        // handlePatternEdited() notices an edit of the next type.
        clearPendingRows();
        m_ui.patternsLineEdit->clear();
        m_ui.magicHeadersTableWidget->setRowCount(0);
        m_ruleOrigins.clear();
    }
    if (!current.isValid())
        return;

    // A type made current without a previous one may still show an earlier type's text.
    m_ui.magicHeadersTableWidget->setRowCount(0);
    m_ruleOrigins.clear();
    const MimeType &type = m_model->m_mimeTypes.at(current.row());
    m_ui.patternsLineEdit->setText(
        MimeDatabase::fromGlobPatterns(type.globPatterns()).join(QLatin1Char(';')));
    // One row per rule. The priority belongs to the matcher and is repeated in each of its rows;
    // commitMagicHeaders() groups the rows by it again.
    for (const MagicRuleMatcherPtr &matcher : type.magicRuleMatchers()) {
        for (const QSharedPointer<MagicRule> &rule : matcher->magicRules()) {
            MagicHeaderData data;
            data.value = rule->matchValue();
            data.type = rule->matchType();
            data.start = rule->startPos();
            data.end = rule->endPos();
            data.priority = matcher->priority();
            appendMagicHeaderRow(data);
            const int row = m_ui.magicHeadersTableWidget->rowCount() - 1;
            m_ruleOrigins.append({ matcher, rule });
            QTableWidgetItem *first = m_ui.magicHeadersTableWidget->item(row, 0);
            first->setData(kOriginRole, m_ruleOrigins.size() - 1);
            const MagicRuleMatcher::MagicRuleList nested = matcher->subRules(rule);
            if (!nested.isEmpty()) {
                QStringList lines;
                for (const QSharedPointer<MagicRule> &sub : nested)
                    lines.append(
                        QStringLiteral("%1 (%2, %3)")
                            .arg(sub->matchValue(), sub->matchType(),
                                MagicRule::toOffset(qMakePair(sub->startPos(), sub->endPos()))));
                const QString tip = tr("Also requires one of these nested rules, which "
                                       "cannot be edited here:\n%1")
                                        .arg(lines.join(QLatin1Char('\n')));
                for (int column = 0; column < 4; ++column)
                    m_ui.magicHeadersTableWidget->item(row, column)->setToolTip(tip);
            }
        }
    }
}

// The first keystroke marks the row and later ones have nothing to add, because commitPatterns()
// reads the text itself.
void MimeTypeSettingsPrivate::handlePatternEdited()
{
    if (m_patternsRow != -1)
        return;
    const QModelIndex current = currentTypeIndex();
    if (current.isValid())
        markPatternsRow(current.row());
}

void MimeTypeSettingsPrivate::addMagicHeader()
{
    if (!checkSelectedMimeType())
        return;
    MimeTypeMagicDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new row carries no origin, so its rule has no nested rules.
    appendMagicHeaderRow(dialog.magicData());
    markMagicRow(currentTypeIndex().row());
}

void MimeTypeSettingsPrivate::removeMagicHeader()
{
    if (!checkSelectedMagicHeader())
        return;
    // m_ruleOrigins keeps its entry: removing it would shift the indices stored in the rows that
    // remain.
    m_ui.magicHeadersTableWidget->removeRow(m_ui.magicHeadersTableWidget->currentRow());
    markMagicRow(currentTypeIndex().row());
}

void MimeTypeSettingsPrivate::editMagicHeader()
{
    if (!checkSelectedMagicHeader())
        return;
    const int row = m_ui.magicHeadersTableWidget->currentRow();
    MimeTypeMagicDialog dialog;
    dialog.setMagicData(magicHeaderAt(row));
    if (dialog.exec() != QDialog::Accepted)
        return;
    setMagicHeaderRow(row, dialog.magicData());
    markMagicRow(currentTypeIndex().row());
}

void MimeTypeSettingsPrivate::resetMimeTypes()
{
    QMessageBox::information(nullptr, tr("MIME Types"),
        tr("Changes will take effect in the next time you start Veltranix."));
    m_resetRequested = true;
}

// Must run while the line edit still shows the type of m_patternsRow. A row of -1 or beyond the
// model is ignored.
void MimeTypeSettingsPrivate::commitPatterns()
{
    if (m_patternsRow < 0 || m_patternsRow >= m_model->m_mimeTypes.size())
        return;
    MimeType &type = m_model->m_mimeTypes[m_patternsRow];
    QStringList pieces = m_ui.patternsLineEdit->text().split(QLatin1Char(';'));
    // "*.h;*.hpp;*.h" becomes "*.h" and "*.hpp". Empty text gives one empty piece, not an empty
    // list.
    pieces.removeDuplicates();
    m_model->validatePatterns(&pieces, type);
    // Takes the old and the new patterns, so it has to run before setGlobPatterns() replaces the
    // old ones.
    m_model->updateKnownPatterns(MimeDatabase::fromGlobPatterns(type.globPatterns()), pieces);
    type.setGlobPatterns(MimeDatabase::toGlobPatterns(pieces, 100));
}

// Builds new rules from all rows of the table, unchanged ones included, and replaces the type's
// rule matchers with them. Matchers of other kinds stay in the type.
void MimeTypeSettingsPrivate::commitMagicHeaders()
{
    if (m_magicRow < 0 || m_magicRow >= m_model->m_mimeTypes.size())
        return;
    QHash<int, MagicRuleMatcher::MagicRuleList> rulesByPriority;
    QList<int> priorities;
    // The nested rules of each new rule, to be put back below it once the matchers exist.
    QList<QPair<QSharedPointer<MagicRule>, MagicRuleOrigin>> nested;
    for (int row = 0; row < m_ui.magicHeadersTableWidget->rowCount(); ++row) {
        const MagicHeaderData data = magicHeaderAt(row);
        QSharedPointer<MagicRule> rule;
        if (data.type == MagicStringRule::kMatchType)
            rule.reset(new MagicStringRule(data.value, data.start, data.end));
        else
            rule.reset(new MagicByteRule(data.value, data.start, data.end));
        if (!rulesByPriority.contains(data.priority))
            priorities.append(data.priority);
        // Rules of equal priority share a list: rows of 50, 80 and 50 give one list of two rules
        // and one of a single rule.
        rulesByPriority[data.priority].append(rule);
        const QVariant origin = m_ui.magicHeadersTableWidget->item(row, 0)->data(kOriginRole);
        if (origin.isValid() && origin.toInt() >= 0 && origin.toInt() < m_ruleOrigins.size()) {
            const MagicRuleOrigin &o = m_ruleOrigins.at(origin.toInt());
            if (!o.matcher->subRules(o.rule).isEmpty())
                nested.append(qMakePair(rule, o));
        }
    }
    QList<MagicRuleMatcherPtr> matchers;
    // A matcher of another class turns into a null pointer here; the loop below passes over it and
    // removeAll() drops it before the list is stored.
    for (const QSharedPointer<IMagicMatcher> &m : MagicRuleMatcher::createMatchers(rulesByPriority))
        matchers.append(m.dynamicCast<MagicRuleMatcher>());
    for (const auto &entry : qAsConst(nested)) {
        for (const MagicRuleMatcherPtr &matcher : qAsConst(matchers)) {
            // contains() compares pointers, so two rows with the same text remain two rules, each
            // with its own nested ones.
            if (matcher && matcher->magicRules().contains(entry.first)) {
                matcher->copySubRules(entry.first, *entry.second.matcher, entry.second.rule);
                break;
            }
        }
    }
    matchers.removeAll(MagicRuleMatcherPtr());
    m_model->m_mimeTypes[m_magicRow].setMagicRuleMatchers(matchers);
}

void MimeTypeSettingsPrivate::markPatternsRow(int row)
{
    if (row == m_patternsRow)
        return;
    m_patternsRow = row;
    addModifiedRow(row);
}

void MimeTypeSettingsPrivate::markMagicRow(int row)
{
    if (row == m_magicRow)
        return;
    m_magicRow = row;
    addModifiedRow(row);
}

void MimeTypeSettingsPrivate::addModifiedRow(int row)
{
    m_modifiedRows.append(row);
}

void MimeTypeSettingsPrivate::clearPendingRows()
{
    m_patternsRow = -1;
    m_magicRow = -1;
}

// The inverse of setMagicHeaderRow(), so the order of the columns must agree in both: value, type,
// range, priority. Each cell of the row must exist; a priority that is not a number reads as 0.
MagicHeaderData MimeTypeSettingsPrivate::magicHeaderAt(int row) const
{
    const QTableWidget *table = m_ui.magicHeadersTableWidget;
    MagicHeaderData data;
    data.value = table->item(row, 0)->text();
    data.type = table->item(row, 1)->text();
    const QPair<int, int> range = MagicRule::fromOffset(table->item(row, 2)->text());
    data.start = range.first;
    data.end = range.second;
    data.priority = table->item(row, 3)->text().toInt();
    return data;
}

void MimeTypeSettingsPrivate::setMagicHeaderRow(int row, const MagicHeaderData &data)
{
    QTableWidget *table = m_ui.magicHeadersTableWidget;
    // An edited rule keeps its place among the rules read, and so its nested rules.
    QVariant origin;
    QString toolTip;
    // Read before the loop, because setItem() deletes the item it replaces. A row just inserted
    // has no item yet and so gets no origin.
    if (const QTableWidgetItem *old = table->item(row, 0)) {
        origin = old->data(kOriginRole);
        toolTip = old->toolTip();
    }
    const QStringList texts = { data.value, data.type,
        MagicRule::toOffset(qMakePair(data.start, data.end)), QString::number(data.priority) };
    for (int column = 0; column < texts.size(); ++column) {
        auto item = new QTableWidgetItem(texts.at(column));
        if (column > 0)
            item->setTextAlignment(Qt::AlignCenter);
        if (!toolTip.isEmpty())
            item->setToolTip(toolTip);
        table->setItem(row, column, item);
    }
    if (origin.isValid())
        table->item(row, 0)->setData(kOriginRole, origin);
}

void MimeTypeSettingsPrivate::appendMagicHeaderRow(const MagicHeaderData &data)
{
    const int row = m_ui.magicHeadersTableWidget->rowCount();
    m_ui.magicHeadersTableWidget->insertRow(row);
    setMagicHeaderRow(row, data);
}

bool MimeTypeSettingsPrivate::checkSelectedMimeType() const
{
    if (currentTypeIndex().isValid())
        return true;
    QMessageBox::critical(nullptr, tr("Error"), tr("No MIME type selected."));
    return false;
}

bool MimeTypeSettingsPrivate::checkSelectedMagicHeader() const
{
    if (m_page && m_ui.magicHeadersTableWidget->selectionModel()->currentIndex().isValid())
        return true;
    QMessageBox::critical(nullptr, tr("Error"), tr("No magic header selected."));
    return false;
}

void MimeTypeSettingsPrivate::writeModifiedMimeTypes()
{
    // Types left from a failed write are reason enough to go on, even without a new change.
    if (m_modifiedRows.isEmpty() && m_unsavedTypes.isEmpty())
        return;
    MimeDatabase *db = ICore::mimeDatabase();
    QList<int> rows = m_modifiedRows;
    std::sort(rows.begin(), rows.end());
    // unique() drops adjacent duplicates only, hence the sort: 7, 2, 7 becomes 2, 7.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<MimeType> types;
    QSet<QString> names;
    for (int row : qAsConst(rows)) {
        if (row < 0 || row >= m_model->m_mimeTypes.size())
            continue;
        const MimeType &copy = m_model->m_mimeTypes.at(row);
        // The database is updated before the file is written, so the change is in effect even when
        // the write fails.
        db->setGlobPatterns(copy.type(), copy.globPatterns());
        db->setMagicMatchers(copy.type(), copy.magicMatchers());
        types.append(copy);
        names.insert(copy.type());
    }
    // Earlier failures are taken from the database, which already has their change. A type changed
    // again is in the list with its newer data, and one the database does not know is left out.
    for (const QString &name : qAsConst(m_unsavedTypes)) {
        if (names.contains(name))
            continue;
        const MimeType type = db->findByType(name);
        if (type)
            types.append(type);
    }
    QString errorMessage;
    if (MimeDatabase::writeUserModifiedMimeTypes(types, &errorMessage)) {
        m_unsavedTypes.clear();
        if (!errorMessage.isEmpty())
            QMessageBox::warning(nullptr, tr("MIME Types"), errorMessage);
        return;
    }
    m_unsavedTypes.clear();
    for (const MimeType &type : qAsConst(types))
        m_unsavedTypes.append(type.type());
    QMessageBox::critical(nullptr, tr("MIME Types"),
        tr("The changed MIME types could not be saved and are in effect only until Veltranix "
           "ends: %1")
            .arg(errorMessage));
}

// Leaves m_unsavedTypes alone: types that failed to be saved must outlast the page.
void MimeTypeSettingsPrivate::resetState()
{
    clearPendingRows();
    m_modifiedRows.clear();
    m_resetRequested = false;
    m_applied = false;
}

// The type still current has not passed through syncData(), so its edits are committed here; types
// left earlier are in the model already. Neither the database nor the file is touched before
// finish().
void MimeTypeSettingsPrivate::apply()
{
    if (!m_modifiedRows.isEmpty()) {
        const QModelIndex current = currentTypeIndex();
        if (current.isValid()) {
            if (current.row() == m_patternsRow)
                commitPatterns();
            if (current.row() == m_magicRow)
                commitMagicHeaders();
        }
        // Forgetting the pending rows lets a further edit after Apply be marked again.
        clearPendingRows();
    }
    m_applied = true;
}

// Without apply() the edits are dropped; the model is loaded again with the next page. A requested
// reset takes the place of writing, so edits made beside it are not stored.
void MimeTypeSettingsPrivate::finish()
{
    if (m_applied) {
        if (m_resetRequested) {
            // Otherwise the next write would bring these types back into the file after the reset.
            m_unsavedTypes.clear();
            ICore::mimeDatabase()->clearUserModifiedMimeTypes();
        } else {
            writeModifiedMimeTypes();
        }
    }
    resetState();
}

MimeTypeSettings::MimeTypeSettings(QObject *parent)
    : IOptionsPage(parent)
    , d(new MimeTypeSettingsPrivate)
{
    setId(QLatin1String(Constants::SETTINGS_ID_MIMETYPES));
    setDisplayName(tr("MIME Types"));
    setCategory(QLatin1String(Constants::SETTINGS_CATEGORY_CORE));
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

MimeTypeSettings::~MimeTypeSettings()
{
    delete d;
}

bool MimeTypeSettings::matches(const QString &text) const
{
    return d->m_keywords.contains(text, Qt::CaseInsensitive);
}

// The private object serves one page after another, so types still unsaved carry over to the next
// page.
QWidget *MimeTypeSettings::createPage(QWidget *parent)
{
    auto page = new QWidget(parent);
    d->configureUi(page);
    return page;
}

void MimeTypeSettings::apply()
{
    d->apply();
}

void MimeTypeSettings::finish()
{
    d->finish();
}

} // namespace Internal
} // namespace Core

#include "mimetypesettings.moc"
