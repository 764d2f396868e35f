/*
 * Carries the stock card along with the article's record commands. New and edit begin on the
 * article and go on to the card only when that succeeded; a save runs the callback set in the
 * constructor, which stores the card under the article's key; a cancel drops the card's pending
 * values before the article's. bindStock has to have bound the card to the article shown before an
 * edit begins, because startCard chooses between adding and editing by the card's current row.
 */
#include "ArticleBackend.h"

#include "Language.h"
#include "Session.h"
#include "mdlDatabase.h"

namespace {
const QString kArticles = QStringLiteral("tblArticoli");
} // namespace

ArticleBackend::ArticleBackend() : DataSourceBackend(kArticles, QStringLiteral("IDArticolo"), QString())
{
    m_card.setTable(QStringLiteral("tblMagazzino"), QStringLiteral("IDMagArticolo"));
    m_log.setTable(QStringLiteral("tblMovMagazzino"), QStringLiteral("IDMovMagazzino"));
    // The card is written after the article, in its unit of work, with the article's key.
    setSaveWork([this](const QSqlDatabase&, qint64 key, QString* errorText) {
        // A card that was not put into new or edit mode has nothing to store, so the article is
        // saved alone.
        if (m_card.editMode() == DataSource::EditMode::None) return DbError::None;
        m_card.setValue(QStringLiteral("IDArticolo"), key);
        qint64 cardKey = 0;
        const DbError err = m_card.store(&cardKey);
        if (err != DbError::None) *errorText = m_card.lastErrorText();
        return err;
    });
}

void ArticleBackend::bindStock(qint64 key)
{
    fnSetRecordSource(m_card, QStringLiteral("SELECT * FROM tblMagazzino WHERE IDArticolo = ?"),
                      QStringLiteral("IDMagArticolo"), {key});
    fnSetRecordSource(m_log, QStringLiteral("SELECT * FROM tblMovMagazzino WHERE IDArticolo = ?"),
                      QStringLiteral("IDMovMagazzino"), {key});
}

// isAddingNew is asked first: m_card can still hold the row of the article shown before, and that
// card must not be edited for the new one.
int ArticleBackend::startCard()
{
    // The card goes along without a retry of its own: the article's edit has just read the archive.
    if (isAddingNew() || !m_card.hasCurrent()) {
        m_card.addNew(); // an article without a card gets one
        return roDone;
    }
    const DbError err = m_card.edit();
    if (err == DbError::None) return roDone;
    // The article is already being edited at this point, so it is taken out of that mode again;
    // otherwise it would stay open without its card.
    DataSourceBackend::cancelPending();
    if (err == DbError::ChangedByOther) {
        fnShowMessage(Msg::NonTrovato, windowCaption());
        return roChanged;
    }
    fnShowMessage(Msg::NonRiuscita, windowCaption(), m_card.lastErrorText());
    return roInterrupted;
}

int ArticleBackend::save()
{
    DataSource& article = source();
    // The state and the description are read before the save, since its success can change what
    // the source reports.
    const bool wasNew = isAddingNew();
    const QString description = article.value(QStringLiteral("sDescrizione")).toString();
    const int result = fnRecordOperation(article, RecordOp::Salva, windowCaption(), window());
    if (result == roDone && saved) saved(article.currentKey(), description, wasNew);
    // Only this result drops the card's values; after another failure they stay for a second try.
    if (result == roChanged) m_card.cancelUpdate();
    return result;
}

int ArticleBackend::recordOperation(RecordOp op)
{
    if (!session().bScrittura) return DataSourceBackend::recordOperation(op); // refused, with its message
    switch (op) {
    case RecordOp::Nuovo:
    case RecordOp::Modifica: {
        const int result = DataSourceBackend::recordOperation(op);
        return result == roDone ? startCard() : result;
    }
    case RecordOp::Salva:
        return save();
    case RecordOp::Elimina: {
        // The key is taken first, because after the delete the article is no longer the row shown.
        const qint64 key = shownKey();
        const int result = fnRecordOperation(source(), RecordOp::Elimina, windowCaption(), window());
        if (result == roDone && deleted) deleted(key);
        return result;
    }
    }
    return roInterrupted;
}

void ArticleBackend::cancelPending()
{
    m_card.cancelUpdate();
    DataSourceBackend::cancelPending();
}
