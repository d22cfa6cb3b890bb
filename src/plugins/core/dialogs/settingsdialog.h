#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>

QT_BEGIN_NAMESPACE
class QEventLoop;
class QLabel;
class QModelIndex;
class QStackedLayout;
QT_END_NAMESPACE

namespace Utils {
class FilterLineEdit;
}

namespace Core {

class IOptionsPage;

namespace Internal {

class OptionsCategory;
class CategoryFilterModel;
class CategoryListView;
class CategoryModel;

// The options dialog: the pooled options pages grouped by category, with a search line, Apply,
// OK and Cancel. There is at most one; a request that arrives while it runs steers it and
// waits for it to close.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // The one dialog, made with the given parent when none exists, shown on the given category
    // and page. Empty ids mean the category and page shown when the dialog last closed.
    static SettingsDialog *sharedInstance(
        QWidget *parent, const QString &categoryId, const QString &pageId);

    // Runs the dialog, or waits for the running one to close. True when settings were applied.
    bool execOrWait();

    void showPage(const QString &categoryId, const QString &pageId);

    QSize sizeHint() const override;

    // For inspection by tests and callers that steer the dialog.
    QString currentCategoryId() const { return m_currentCategory; }
    QString currentPageId() const { return m_currentPage; }

public slots:
    void done(int result) override;
    void accept() override;
    void reject() override;
    void apply();

private slots:
    void currentChanged(const QModelIndex &current);
    void currentTabChanged(int index);
    void filter(const QString &text);
    void ensureAllCategoryWidgets();

private:
    explicit SettingsDialog(QWidget *parent);
    ~SettingsDialog() override;

    void buildLayout();
    void showCategory(int index);
    void ensureCategoryWidget(OptionsCategory *category);
    void updateEnabledTabs(OptionsCategory *category, const QString &searchText);
    void disconnectTabWidgets();
    void finishPages();

    QList<IOptionsPage *> m_pages;
    // Pages handed out by providers; the dialog owns them.
    QList<QPointer<IOptionsPage>> m_providedPages;
    QSet<IOptionsPage *> m_visitedPages;
    CategoryFilterModel *m_proxyModel;
    CategoryModel *m_model;
    QString m_currentCategory;
    QString m_currentPage;
    QStackedLayout *m_stackedLayout;
    Utils::FilterLineEdit *m_filterLineEdit;
    CategoryListView *m_categoryList;
    QLabel *m_headerLabel;
    bool m_running = false;
    bool m_applied = false;
    bool m_finished = false;
    QList<QEventLoop *> m_eventLoops;

    static QPointer<SettingsDialog> m_instance;
};

} // namespace Internal
} // namespace Core
