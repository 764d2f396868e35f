// The article window's data: the article list, and beside the article shown its stock card and its
// stock log. New, edit and cancel take the card along; a save writes article and card in one unit of
// work, the card only if it still holds what was read when editing began; a delete takes the card and
// the log with the article (the archive's references).
#pragma once

#include "DataSourceBackend.h"

#include <functional>

class ArticleBackend : public DataSourceBackend
{
public:
    ArticleBackend();

    DataSource& card() { return m_card; }
    DataSource& log() { return m_log; }
    // Binds the stock card (the lowest card when an article has several) and the stock log to the
    // article with that key; 0 binds them to no row.
    void bindStock(qint64 key);

    // After a save that went through: the article's key, the description saved and whether it was new.
    std::function<void(qint64 key, const QString& description, bool wasNew)> saved;
    // After a delete that went through: the deleted article's key.
    std::function<void(qint64 key)> deleted;

    int recordOperation(RecordOp op) override;
    void cancelPending() override;

private:
    int startCard();
    int save();

    DataSource m_card;
    DataSource m_log;
};
