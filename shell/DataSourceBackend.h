// The record backend of a window bound to one table through a DataSource: the record operations with
// their messages, free keys, moves and finds, optional rules checked inside the unit of work that saves
// or deletes a row (so that two users cannot both pass a limit on the rows) and the rows stored with it.
#pragma once

#include "DataSource.h"
#include "RecordFormController.h"

#include <functional>

class QWidget;

class DataSourceBackend : public RecordBackend
{
public:
    // Binds "SELECT * FROM table" ordered by orderBy.
    DataSourceBackend(const QString& table, const QString& keyField, const QString& orderBy);

    DataSource& source() { return m_source; }
    // The rows loaded from now on: a condition with its values, and the order (empty: the first one).
    void setFilter(const QString& where, const QVariantList& values, const QString& orderBy);
    // The window: the parent and the title of the messages.
    void setWindow(QWidget* window) { m_window = window; }
    QWidget* window() const { return m_window; }
    // The title of the messages: the window's caption.
    QString windowCaption() const;
    // A rule checked on the archive, inside the unit of work that stores a row; false refuses the save
    // with the standard "not done" message.
    void setSaveGuard(std::function<bool(const QSqlDatabase&)> guard) { m_saveGuard = std::move(guard); }
    // The same for the unit of work that deletes the row shown.
    void setDeleteGuard(std::function<bool(const QSqlDatabase&)> guard) { m_deleteGuard = std::move(guard); }
    // Rows that belong to the row stored (an article's stock card, a message's recipients): written after
    // it in the unit of work that saves it, with its key; a failure undoes the row too.
    void setSaveWork(DataSource::Companion work) { m_source.setCompanion(std::move(work)); }

    bool loadData() override;
    int recordOperation(RecordOp op) override;
    qint64 freeId() override;
    void setNewKey(qint64 id) override;
    bool isAddingNew() const override;
    bool hasPendingRow() const override;
    void cancelPending() override;
    bool moveRecord(int direction) override;
    bool findKey(qint64 id) override;
    bool refreshRows() override;
    qint64 shownKey() const override;
    int shownRow() const override;
    int rowCount() const override;
    bool forEachRow(const std::function<void(const QSqlRecord&)>& visit) override;
    bool forEachRowFromShown(const std::function<void(const QSqlRecord&)>& visit) override;
    QVariant value(const QString& field) const override;
    bool setValue(const QString& field, const QVariant& value) override;

private:
    int guardedOperation(RecordOp op, const std::function<bool(const QSqlDatabase&)>& guard);

    DataSource m_source;
    QString m_table;
    QString m_keyField;
    QString m_orderBy;
    QString m_defaultOrder;
    QString m_where;
    QVariantList m_whereValues;
    QWidget* m_window = nullptr;
    std::function<bool(const QSqlDatabase&)> m_saveGuard;
    std::function<bool(const QSqlDatabase&)> m_deleteGuard;
};
