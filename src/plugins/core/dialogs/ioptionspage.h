#pragma once

#include "../core_global.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Core {

// One page of the options dialog. Plugins put their pages into the object pool; the dialog
// finds them there each time it opens, groups them by category and creates their widgets
// lazily.
class CORE_EXPORT IOptionsPage : public QObject
{
    Q_OBJECT

public:
    explicit IOptionsPage(QObject *parent = nullptr);
    ~IOptionsPage() override;

    QString id() const { return m_id; }
    QString displayName() const { return m_displayName; }
    QString category() const { return m_category; }
    QString displayCategory() const { return m_displayCategory; }
    QIcon categoryIcon() const;

    void setId(const QString &id) { m_id = id; }
    void setDisplayName(const QString &displayName) { m_displayName = displayName; }
    void setCategory(const QString &category) { m_category = category; }
    void setDisplayCategory(const QString &displayCategory) { m_displayCategory = displayCategory; }
    void setCategoryIcon(const QString &categoryIcon) { m_categoryIcon = categoryIcon; }

    // Whether the page's contents match a search text typed into the dialog's filter.
    virtual bool matches(const QString &searchKeyWord) const;
    virtual QWidget *createPage(QWidget *parent) = 0;
    virtual void apply() = 0;
    // The dialog is closing: release what createPage() built (the widget itself belongs to the
    // dialog).
    virtual void finish() = 0;

protected:
    QString m_id;
    QString m_displayName;
    QString m_category;
    QString m_displayCategory;
    QString m_categoryIcon;
};

// Hands out several pages of one category on demand, for plugins whose pages are only known
// when the dialog opens. The dialog takes ownership of the pages it receives.
class CORE_EXPORT IOptionsPageProvider : public QObject
{
    Q_OBJECT

public:
    explicit IOptionsPageProvider(QObject *parent = nullptr);
    ~IOptionsPageProvider() override;

    QString category() const { return m_category; }
    QString displayCategory() const { return m_displayCategory; }
    QIcon categoryIcon() const;

    void setCategory(const QString &category) { m_category = category; }
    void setDisplayCategory(const QString &displayCategory) { m_displayCategory = displayCategory; }
    void setCategoryIcon(const QString &categoryIcon) { m_categoryIcon = categoryIcon; }

    virtual QList<IOptionsPage *> providedPages() const = 0;

protected:
    QString m_category;
    QString m_displayCategory;
    QString m_categoryIcon;
};

} // namespace Core
