#pragma once

#include "commandmappings.h"

#include <QKeySequence>
#include <QList>
#include <QMetaType>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

namespace Core {

class Command;

namespace Internal {

// One listed command: the key sequence being edited and the row that shows it.
class ShortcutItem
{
public:
    Command *m_cmd = nullptr;
    QKeySequence m_key;
    QTreeWidgetItem *m_item = nullptr;
};

// The "Keyboard" options page: every command's key sequence, recorded from key presses in the
// target edit (up to four keys), with conflicts in red and changed rows in italics; keyboard
// mapping schemes can be imported and exported.
class ShortcutSettings : public CommandMappings
{
    Q_OBJECT

public:
    explicit ShortcutSettings(QObject *parent = nullptr);
    ~ShortcutSettings() override;

    bool eventFilter(QObject *o, QEvent *e) override;

    bool matches(const QString &s) const override;
    QWidget *createPage(QWidget *parent) override;
    void apply() override;
    void finish() override;

    // What the Import and Export buttons do once the file was chosen; failures are shown to
    // the user. Export returns whether the file was written.
    void importScheme(const QString &fileName);
    bool exportScheme(const QString &fileName);

    const QList<ShortcutItem *> &items() const { return m_items; }

protected:
    void resetCollisionMarkers() override;

protected slots:
    void commandChanged(QTreeWidgetItem *current) override;
    void targetIdentifierChanged();
    void resetTargetIdentifier();
    void removeTargetIdentifier();
    void importAction() override;
    void exportAction() override;
    void defaultAction() override;
    void initialize() override;

private:
    void loadKeySequence(const QKeySequence &key);
    void handleKeyEvent(QKeyEvent *e);
    int translateModifiers(Qt::KeyboardModifiers state, const QString &text);
    void markCollisions(ShortcutItem *item);
    void resetCollisionMarker(ShortcutItem *item);
    void clear();
    ShortcutItem *currentItem() const;

    QList<ShortcutItem *> m_items;
    int m_keys[4] = { 0, 0, 0, 0 };
    int m_keyCount = 0;
    QString m_searchKeywords;
    bool m_initialized = false;
};

} // namespace Internal
} // namespace Core

Q_DECLARE_METATYPE(Core::Internal::ShortcutItem *)
