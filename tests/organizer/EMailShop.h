// The e-mail window's set-up: the parties' shop (program folder, new archive, every right, scripted
// prompt), the windows registered by name, a fixed day, the sender's settings, and the parties and
// messages a test puts in.
#pragma once

#include "../parties/PartiesShop.h"
#include "Clock.h"
#include "OrganizerWindows.h"
#include "PartiesWindows.h"

struct EMailShop : PartiesShop
{
    Clock::Fixed day{QDate(2026, 12, 17), QTime(10, 30)};

    EMailShop()
    {
        registerPartiesWindows();
        registerOrganizerWindows();
        config().sEmlIntestazione = QStringLiteral("Negozio Rossi");
        config().sEmlIndirizzo = QStringLiteral("negozio@rossi.it");
        config().sEmlServer = QStringLiteral("127.0.0.1:1");
    }

    void addParty(qint64 id, const QString& surname, const QString& name, const QString& email) const
    {
        exec(QStringLiteral(
                 "INSERT INTO tblAnagrafiche (IDAnagrafica, sCognomeRS, sNome, sEMail, IDCategoria) "
                 "VALUES (?, ?, ?, ?, 1)"),
             {id, surname, name, email});
    }
    void addMessage(qint64 id, const QString& date, const QString& subject, const QString& body,
                    const QList<qint64>& parties, const QString& attachment = {}) const
    {
        exec(
            QStringLiteral(
                "INSERT INTO tblEMail (IDEMail, dtData, sOggetto, sCorpo, sAllegati) VALUES (?, ?, ?, ?, ?)"),
            {id, date, subject, body, attachment.isEmpty() ? QVariant() : QVariant(attachment)});
        for (qint64 p : parties)
            exec(QStringLiteral(
                     "INSERT INTO tblDestinatari (IDDestinatario, IDEMail, IDAnagrafica) "
                     "VALUES ((SELECT COALESCE(MAX(IDDestinatario), 0) + 1 FROM tblDestinatari), ?, ?)"),
                 {id, p});
    }
    // The parties of a message's recipient rows, by party key.
    QList<qint64> recipients(qint64 message) const
    {
        QSqlQuery q = sqlExec(
            Archive::archive(),
            QStringLiteral("SELECT IDAnagrafica FROM tblDestinatari WHERE IDEMail = ? ORDER BY IDAnagrafica"),
            {message});
        QList<qint64> out;
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }
    // A message row as its fields read, joined by "|".
    QString messageRow(qint64 id) const
    {
        QSqlQuery q = sqlExec(
            Archive::archive(),
            QStringLiteral("SELECT dtData, sOggetto, sCorpo, sAllegati FROM tblEMail WHERE IDEMail = ?"),
            {id});
        if (!q.next()) return QStringLiteral("<none>");
        QStringList v;
        for (int i = 0; i < 4; ++i)
            v << q.value(i).toString();
        return v.join(QLatin1Char('|'));
    }
};
