#pragma once

#include "aggregation_global.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>

namespace Aggregation {

// Ties several objects together so that each stands for all: query<T>() on any component finds
// the component that implements T. Deleting one component deletes the aggregate and all others.
class AGGREGATION_EXPORT Aggregate : public QObject
{
    Q_OBJECT

public:
    explicit Aggregate(QObject *parent = nullptr);
    ~Aggregate() override;

    void add(QObject *component);
    void remove(QObject *component);

    template <typename T> T *component()
    {
        QReadLocker locker(&lock());
        for (QObject *c : qAsConst(m_components)) {
            if (T *result = qobject_cast<T *>(c))
                return result;
        }
        return nullptr;
    }

    template <typename T> QList<T *> components()
    {
        QReadLocker locker(&lock());
        QList<T *> results;
        for (QObject *c : qAsConst(m_components)) {
            if (T *result = qobject_cast<T *>(c))
                results << result;
        }
        return results;
    }

    static Aggregate *parentAggregate(QObject *obj);
    static QReadWriteLock &lock();

signals:
    void changed();

private:
    void deleteSelf(QObject *obj);

    static QHash<QObject *, Aggregate *> &aggregateMap();

    QList<QObject *> m_components;
};

template <typename T> T *query(Aggregate *obj)
{
    return obj ? obj->template component<T>() : nullptr;
}

template <typename T> T *query(QObject *obj)
{
    if (!obj)
        return nullptr;
    if (T *result = qobject_cast<T *>(obj))
        return result;
    QReadLocker locker(&Aggregate::lock());
    Aggregate *parentAggregation = Aggregate::parentAggregate(obj);
    locker.unlock();
    return parentAggregation ? query<T>(parentAggregation) : nullptr;
}

template <typename T> QList<T *> query_all(Aggregate *obj)
{
    return obj ? obj->template components<T>() : QList<T *>();
}

template <typename T> QList<T *> query_all(QObject *obj)
{
    if (!obj)
        return QList<T *>();
    QReadLocker locker(&Aggregate::lock());
    Aggregate *parentAggregation = Aggregate::parentAggregate(obj);
    locker.unlock();
    if (parentAggregation)
        return query_all<T>(parentAggregation);
    if (T *result = qobject_cast<T *>(obj))
        return QList<T *>() << result;
    return QList<T *>();
}

} // namespace Aggregation
