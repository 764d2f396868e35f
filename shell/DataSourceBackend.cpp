#include "DataSourceBackend.h"

#include "Config.h"
#include "Language.h"
#include "PromptService.h"
#include "Session.h"
#include "mdlDatabase.h"

#include <QSqlField>
#include <QWidget>

DataSourceBackend::DataSourceBackend(const QString& table, const QString& keyField, const QString& orderBy)
    : m_table(table), m_keyField(keyField), m_orderBy(orderBy), m_defaultOrder(orderBy)
{
    m_source.setTable(table, keyField);
    QObject::connect(&m_source, &DataSource::Reposition, &m_source, [this] { notifyReposition(); });
    QObject::connect(&m_source, &DataSource::readFailed, &m_source,
                     [this] { fnShowReadError(m_source, windowCaption()); });
}

void DataSourceBackend::setFilter(const QString& where, const QVariantList& values, const QString& orderBy)
{
    m_where = where;
    m_whereValues = values;
    m_orderBy = orderBy.isEmpty() ? m_defaultOrder : orderBy;
}

bool DataSourceBackend::loadData()
{
    m_source.setDatabasePath(config().sDatabase);
    // "No order" shows the rows as they were stored, by key, not in whatever order an index gives.
    return m_source.bindRows(m_where, m_whereValues, m_orderBy.isEmpty() ? m_keyField : m_orderBy);
}

QString DataSourceBackend::windowCaption() const
{
    return m_window ? m_window->windowTitle() : QString();
}

int DataSourceBackend::recordOperation(RecordOp op)
{
    if (op == RecordOp::Salva && m_saveGuard) return guardedOperation(op, m_saveGuard);
    if (op == RecordOp::Elimina && m_deleteGuard) return guardedOperation(op, m_deleteGuard);
    return fnRecordOperation(m_source, op, windowCaption(), m_window);
}

int DataSourceBackend::guardedOperation(RecordOp op, const std::function<bool(const QSqlDatabase&)>& guard)
{
    // The rule and the write share one unit of work, so that a second user waits until this one is
    // done; a busy archive retries the whole of it.
    const RecordAttempt attempt = [this, op, &guard] {
        Transaction tx(Archive::database(m_source.databasePath()));
        if (!tx.ok()) return tx.error();
        if (!guard(tx.db())) return DbError::RuleRefused;
        const DbError err = recordOperationStep(m_source, op);
        if (err != DbError::None) return err;
        return tx.commit() ? DbError::None : tx.error();
    };
    return fnRecordOperation(m_source, op, attempt, windowCaption(), m_window);
}

qint64 DataSourceBackend::freeId()
{
    return fnGetFreeID(m_table);
}

void DataSourceBackend::setNewKey(qint64 id)
{
    m_source.setValue(m_keyField, id);
}

bool DataSourceBackend::isAddingNew() const
{
    return m_source.editMode() == DataSource::EditMode::New;
}

bool DataSourceBackend::hasPendingRow() const
{
    return m_source.editMode() != DataSource::EditMode::None;
}

void DataSourceBackend::cancelPending()
{
    m_source.cancelUpdate();
}

bool DataSourceBackend::moveRecord(int direction)
{
    return fnMoveRecord(m_source, direction);
}

bool DataSourceBackend::findKey(qint64 id)
{
    return fnFindRecord(m_source, m_keyField, id);
}

bool DataSourceBackend::refreshRows()
{
    return m_source.requery();
}

qint64 DataSourceBackend::shownKey() const
{
    return m_source.currentKey();
}

int DataSourceBackend::shownRow() const
{
    return m_source.hasCurrent() ? m_source.currentIndex() : -1;
}

int DataSourceBackend::rowCount() const
{
    return m_source.count();
}

bool DataSourceBackend::forEachRow(const std::function<void(const QSqlRecord&)>& visit)
{
    // Read again as it is now: no row that another user deleted meanwhile (told to the user when a
    // read failed and the set is dropped).
    return m_source.forEachRow(visit);
}

bool DataSourceBackend::forEachRowFromShown(const std::function<void(const QSqlRecord&)>& visit)
{
    // From the row shown by its key, not by a place counted before others wrote.
    return m_source.forEachRow(visit, true);
}

QVariant DataSourceBackend::value(const QString& field) const
{
    return m_source.value(field);
}

bool DataSourceBackend::setValue(const QString& field, const QVariant& value)
{
    return m_source.setValue(field, value);
}
