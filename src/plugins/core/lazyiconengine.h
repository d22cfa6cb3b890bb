#pragma once

#include <QIcon>
#include <QIconEngine>

namespace Core {
namespace Internal {

// An icon from an image file that reads the file when it is first drawn or asked about, not
// when it is made. Most icons made while the main window is built (menu entries, hidden panes,
// the window icon) are not drawn before the window is up, and decoding them all costs a good
// part of the start-up. Every answer comes from a plain icon of the same file, made on first
// use, so the icon looks and behaves exactly like that one.
class LazyIconEngine : public QIconEngine
{
public:
    // A plain icon where the application works with high-resolution pixmaps: the plain icon
    // scales its sizes by the screen's pixel ratio on every call, and forwarding through a
    // second icon would scale them twice.
    static QIcon icon(const QString &fileName);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    bool write(QDataStream &out) const override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    QString iconName() const override;
    void virtual_hook(int id, void *data) override;

private:
    explicit LazyIconEngine(const QString &fileName);
    LazyIconEngine(const LazyIconEngine &other) = default;

    QIcon &loaded() const;
    QByteArray streamedIcon(QDataStream::Version version, QString *engineKey) const;

    QString m_fileName;
    mutable QIcon m_icon;
    mutable bool m_loaded = false;
};

} // namespace Internal
} // namespace Core
