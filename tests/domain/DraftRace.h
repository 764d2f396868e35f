// Two users on one draft: the first changes it and saves it through the store on a connection of its own
// (a thread of its own), while the second has the draft open, its edit begun before or after that save.
// The draft is an invoice of two articles and a text row.
#pragma once

#include "BareDocumentShop.h"
#include "DocumentTypes.h"

#include <QThread>

struct DraftRace
{
    // What the first user changes.
    enum class Change { Header, Quantity, Description, Article, RowRemoved, Final };

    // Every change, with the second user's edit begun before and after the first user's save.
    static void addRows(const std::function<void(const char* name, Change, bool after)>& add)
    {
        const std::pair<const char*, Change> changes[] = {
            {"header", Change::Header},
            {"quantity", Change::Quantity},
            {"description", Change::Description},
            {"article at the same price", Change::Article},
            {"text row removed", Change::RowRemoved},
            {"made final", Change::Final},
        };
        for (const auto& [name, change] : changes)
            for (bool after : {false, true})
                add(name, change, after);
    }

    static Document draft()
    {
        DocRow text;
        text.sDescrizione = QStringLiteral("Consegna al piano");
        return BareDocumentShop::document(
            tdFattura1, 1, {BareDocumentShop::row(1, "2"), BareDocumentShop::row(2, "1"), text});
    }

    // The change on a document as read; the rows stay priced as they were.
    static void apply(Change change, Document& doc)
    {
        DocRow& first = doc.rows.at(0);
        switch (change) {
        case Change::Header:
            doc.header.sDestinazione = QStringLiteral("Magazzino di via Po");
            break;
        case Change::Quantity:
            first.iQuantita = Decimal::fromInt(5);
            first.curTotaleE = (first.curPrzIVAInclusaE * first.iQuantita).rounded(2);
            break;
        case Change::Description:
            first.sDescrizione = QStringLiteral("Articolo 1, rosso");
            break;
        case Change::Article: // article 3 at the price of article 1
            first.IDArticolo = 3;
            first.sCodInterno = QStringLiteral("A3");
            first.sDescrizione = QStringLiteral("Articolo 3");
            break;
        case Change::RowRemoved:
            doc.rows.pop_back();
            break;
        case Change::Final:
            doc.header.bDefinitivo = true;
            break;
        }
    }

    // The first user's save of the change, on a connection of its own; the document as that user stored
    // it comes back in *stored.
    static DbError firstUserSaves(qint64 key, Change change, Document* stored = nullptr)
    {
        DbError err = DbError::Other;
        Document doc;
        std::unique_ptr<QThread> user(QThread::create([&] {
            if (std::optional<Document> read = DocumentStore::load(Archive::archive(), key)) {
                doc = std::move(*read);
                apply(change, doc);
                err = DocumentStore::save(doc);
            }
            Archive::closeAll();
        }));
        user->start();
        if (!user->wait(60000)) return DbError::Other;
        if (stored) *stored = doc;
        return err;
    }
};

Q_DECLARE_METATYPE(DraftRace::Change)
