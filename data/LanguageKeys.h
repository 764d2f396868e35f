// The sections and keys of the language table, each named once: lng(Lng::Pulsanti::Nuovo) reads a text.
// A window that addresses the keys of its own section by name reads them with lng(section, key).
#pragma once

#include <QStringView>

// One entry of the language table: its section, its key, and which reading of a key read twice.
struct LngKey
{
    // A view holds a pointer and a length and owns no characters. The constants in Lng view string
    // literals, which live as long as the program, so copies of them stay valid. An LngKey built
    // from a QString is good only while that string lives unchanged.
    QStringView section;
    // The Lng constants are filled by position, as in {Section, u"Vai"}, so the order section,
    // key, occurrence must stay. Both views have the same type: swapping these two members would
    // still compile and turn every entry round.
    QStringView key;
    // Counted from 1. The default lets an entry be written with two values; TitoloCalendario is
    // the one constant that states another, {Section, u"Titolo", 2}. Code that compares or stores
    // entries must take this number in, or the two "Titolo" of CALENDARIO become one.
    int occurrence = 1;
};

// clang-format off
namespace Lng {
namespace MenuFile {
// Every namespace inside Lng declares its own Section ahead of its entries, and the plain name in
// {Section, ...} finds the one of the enclosing namespace. An entry moved to another namespace
// therefore changes section without any edit to its line. Being inline constexpr, the constants
// can sit in a header included by many sources and still be one object each.
inline constexpr QStringView Section = u"MENU FILE";
// The key "Titolo" comes back in many sections, so it identifies a text only together with its
// section: this entry is {"MENU FILE", "Titolo", 1} and MenuModifica::Titolo is {"MENU MODIFICA",
// "Titolo", 1}.
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Imposta{Section, u"Imposta"};
// PULSANTI has a "Proprieta" of its own. The two are separate entries, and a new wording for one
// leaves the other as it was.
inline constexpr LngKey Proprieta{Section, u"Proprieta"};
inline constexpr LngKey Disconnetti{Section, u"Disconnetti"};
// The same key stands in MESSAGGI DI CONFEMA, so a caller picks between the two by namespace
// alone; the compiler accepts either, as both are LngKey.
inline constexpr LngKey Esci{Section, u"Esci"};
} // namespace MenuFile
namespace MenuModifica {
// Several namespaces can't be opened together with using directives and then read by short names:
// Section, and often Titolo, would be ambiguous. Callers need the namespace in front, as in
// MenuModifica::Titolo.
inline constexpr QStringView Section = u"MENU MODIFICA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
// "Cerca" is a key of three sections: MENU MODIFICA, PULSANTI and CERCA.
inline constexpr LngKey Cerca{Section, u"Cerca"};
} // namespace MenuModifica
namespace MenuArchivi {
// Many entry names here match or resemble a namespace further down (Banche, Aspetti, Pagamenti).
// MenuArchivi::Banche is an entry of this section, while Banche::Titolo is an entry of section
// BANCHE.
inline constexpr QStringView Section = u"MENU ARCHIVI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Anagrafiche{Section, u"Anagrafiche"};
inline constexpr LngKey Banche{Section, u"Banche"};
// Identifiers can't hold blanks, so the constant closes up what the key writes as two words,
// "Aliquote IVA". The key text is what counts in an entry; renaming the constant changes no
// lookup, editing the literal does. The namespace further down is spelled AliquoteIva, and C++
// tells the two apart by case.
inline constexpr LngKey AliquoteIVA{Section, u"Aliquote IVA"};
inline constexpr LngKey Aspetti{Section, u"Aspetti"};
inline constexpr LngKey Pagamenti{Section, u"Pagamenti"};
inline constexpr LngKey Promozioni{Section, u"Promozioni"};
inline constexpr LngKey Sconti{Section, u"Sconti"};
inline constexpr LngKey ClassiArticoli{Section, u"Classi Articoli"};
inline constexpr LngKey GruppiArticoli{Section, u"Gruppi Articoli"};
inline constexpr LngKey TitoliAnagrafici{Section, u"Titoli Anagrafici"};
// The key keeps a lower-case "di" where the constant has a capital, so the key can't be rebuilt
// from the identifier by putting blanks before capitals. The same spelling is used in ARTICOLI.
inline constexpr LngKey UnitaDiMisura{Section, u"Unita di Misura"};
inline constexpr LngKey CodiciComuni{Section, u"Codici Comuni"};
// An entry may share its name with the namespace Lng::DocumentiFiscali because it lies one level
// deeper. An LngKey of that name placed directly in Lng would clash with the namespace and not
// compile.
inline constexpr LngKey DocumentiFiscali{Section, u"Documenti Fiscali"};
} // namespace MenuArchivi
namespace MenuMagazzino {
// The entries here have counterparts in whole sections below, yet the texts aren't linked:
// "Articoli" of this section and "Titolo" of ARTICOLI are two entries to keep in step by hand.
inline constexpr QStringView Section = u"MENU MAGAZZINO";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Articoli{Section, u"Articoli"};
inline constexpr LngKey CaricoScarico{Section, u"Carico Scarico"};
// The key is the single word "Operazioni", while the namespace with the related name has the
// section "OPERAZIONI MAGAZZINO".
inline constexpr LngKey Operazioni{Section, u"Operazioni"};
inline constexpr LngKey Sottoscorta{Section, u"Sottoscorta"};
// This key starts with the whole of "Carico Scarico", the key of CaricoScarico above. The two
// differ only after the fourteenth character, so a comparison by prefix would take one for the
// other.
inline constexpr LngKey CaricoScaricoDaOrdine{Section, u"Carico Scarico da Ordine"};
} // namespace MenuMagazzino
namespace MenuPreferenze {
// The section has a "Generali" key, whereas the longer name "PREFERENZE GENERALI" is a section of
// its own below.
inline constexpr QStringView Section = u"MENU PREFERENZE";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Anagrafica{Section, u"Anagrafica"};
inline constexpr LngKey Generali{Section, u"Generali"};
inline constexpr LngKey Utenti{Section, u"Utenti"};
} // namespace MenuPreferenze
namespace MenuStrumenti {
// Menu texts are kept apart from the titles of the sections they resemble: "Agenda" and
// "Statistiche" here, "Titolo" in AGENDA and in STATISTICHE.
inline constexpr QStringView Section = u"MENU STRUMENTI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Agenda{Section, u"Agenda"};
inline constexpr LngKey Cassa{Section, u"Cassa"};
// The key has no hyphen, unlike the section of namespace EMailer, which is "E-MAILER". Neither
// text can be derived from the other by a change of case.
inline constexpr LngKey EMailer{Section, u"EMailer"};
inline constexpr LngKey Promemoria{Section, u"Promemoria"};
inline constexpr LngKey Rubrica{Section, u"Rubrica"};
inline constexpr LngKey Statistiche{Section, u"Statistiche"};
// Entries with a related name lie in two places: TitoloBrowser in namespace Calendario, and the
// section BROWSER near the end.
inline constexpr LngKey WebBrowser{Section, u"Web Browser"};
inline constexpr LngKey Designer{Section, u"Designer"};
} // namespace MenuStrumenti
namespace MenuAiuto {
// The seven menu namespaces, from MenuFile to this one, all have a section that starts with "MENU
// " and a "Titolo" as first entry.
inline constexpr QStringView Section = u"MENU AIUTO";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Sommario{Section, u"Sommario"};
inline constexpr LngKey Guida{Section, u"Guida"};
// Two words in the key, one in the constant; the blank belongs to the key.
inline constexpr LngKey LiveUpdate{Section, u"Live Update"};
inline constexpr LngKey About{Section, u"About"};
} // namespace MenuAiuto
namespace StatusbarPrincipale {
// A section with a single entry still gets its own namespace and Section, so a second text can be
// added in the same pattern as elsewhere.
inline constexpr QStringView Section = u"STATUSBAR PRINCIPALE";
inline constexpr LngKey Operatore{Section, u"Operatore"};
} // namespace StatusbarPrincipale
namespace Pulsanti {
// This section has no "Titolo", so code that reads that key from whichever section it is given
// can't be handed Pulsanti::Section.
inline constexpr QStringView Section = u"PULSANTI";
// AGGIORNA RECORD repeats "Nuovo", "Modifica", "Salva" and "Elimina". Passing
// AggiornaRecord::Nuovo for Pulsanti::Nuovo compiles, but names an entry of another section.
inline constexpr LngKey Nuovo{Section, u"Nuovo"};
inline constexpr LngKey Modifica{Section, u"Modifica"};
// "Annulla", "Salva" and "Elimina" are also keys of MESSAGGI DI CONFEMA, so the namespace in a
// call decides between the entry here and the one there.
inline constexpr LngKey Annulla{Section, u"Annulla"};
inline constexpr LngKey Salva{Section, u"Salva"};
inline constexpr LngKey Elimina{Section, u"Elimina"};
inline constexpr LngKey Stampa{Section, u"Stampa"};
inline constexpr LngKey Primo{Section, u"Primo"};
inline constexpr LngKey Precedente{Section, u"Precedente"};
inline constexpr LngKey Successivo{Section, u"Successivo"};
inline constexpr LngKey Ultimo{Section, u"Ultimo"};
inline constexpr LngKey Chiudi{Section, u"Chiudi"};
inline constexpr LngKey Cerca{Section, u"Cerca"};
inline constexpr LngKey Inserisci{Section, u"Inserisci"};
inline constexpr LngKey Aiuto{Section, u"Aiuto"};
inline constexpr LngKey Apri{Section, u"Apri"};
inline constexpr LngKey OK{Section, u"OK"};
inline constexpr LngKey Ricalcola{Section, u"Ricalcola"};
inline constexpr LngKey Slega{Section, u"Slega"};
inline constexpr LngKey Invia{Section, u"Invia"};
inline constexpr LngKey Proprieta{Section, u"Proprieta"};
inline constexpr LngKey Esegui{Section, u"Esegui"};
inline constexpr LngKey Contrai{Section, u"Contrai"};
inline constexpr LngKey Espandi{Section, u"Espandi"};
inline constexpr LngKey Seleziona{Section, u"Seleziona"};
inline constexpr LngKey Incrementa{Section, u"Incrementa"};
inline constexpr LngKey Decrementa{Section, u"Decrementa"};
inline constexpr LngKey Visualizza{Section, u"Visualizza"};
inline constexpr LngKey Acquisisci{Section, u"Acquisisci"};
// Three near names must not be mixed up: "Conferma" here, "Conferma" in GESTIONE UTENTI, and
// "Confermi", with another last letter, in MESSAGGI DI CONFEMA.
inline constexpr LngKey Conferma{Section, u"Conferma"};
} // namespace Pulsanti
namespace Combo {
// Some of these keys recur elsewhere: "Selezione" and "Ordinamento" in ARTICOLI, "Lista" in
// E-MAILER, "Anagrafica" in MENU PREFERENZE.
inline constexpr QStringView Section = u"COMBO";
inline constexpr LngKey Selezione{Section, u"Selezione"};
inline constexpr LngKey Ordinamento{Section, u"Ordinamento"};
inline constexpr LngKey Anagrafica{Section, u"Anagrafica"};
inline constexpr LngKey Lista{Section, u"Lista"};
} // namespace Combo
namespace PreferenzeGenerali {
// The first word of many keys here (Tab, Avvio, Dati, Progressivi, E-Mail) groups them, but it is
// plain key text: the entries form one flat section, and "Titolo", "Avvio Titolo" and "Dati
// Titolo" are three unrelated keys.
inline constexpr QStringView Section = u"PREFERENZE GENERALI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey TabAvvio{Section, u"Tab Avvio"};
inline constexpr LngKey TabPercorsi{Section, u"Tab Percorsi"};
inline constexpr LngKey TabFiscali{Section, u"Tab Fiscali"};
// The key contains a hyphen, which an identifier can't, so the constant drops it. The sections
// with addresses use the key "EMail" without a hyphen, and that is a different text.
inline constexpr LngKey TabEMail{Section, u"Tab E-Mail"};
inline constexpr LngKey AvvioTitolo{Section, u"Avvio Titolo"};
inline constexpr LngKey AvvioApplicazione{Section, u"Avvio Applicazione"};
inline constexpr LngKey AvvioAgenda{Section, u"Avvio Agenda"};
inline constexpr LngKey AvvioDocumentiFiscali{Section, u"Avvio Documenti Fiscali"};
inline constexpr LngKey AvvioCollegati{Section, u"Avvio Collegati"};
// LOGIN has the bare keys "UserName" and "Password"; in this section both carry the prefix "Avvio
// ".
inline constexpr LngKey AvvioUserName{Section, u"Avvio UserName"};
inline constexpr LngKey AvvioPassword{Section, u"Avvio Password"};
inline constexpr LngKey DatiTitolo{Section, u"Dati Titolo"};
inline constexpr LngKey DatiDatabase{Section, u"Dati Database"};
inline constexpr LngKey ProgressiviTitolo{Section, u"Progressivi Titolo"};
// The keys of this group are "Progressivi " and a second part that is sometimes shortened, as in
// "Progressivi Ric Fiscale". The shortened form is the key itself, and writing a word out in full
// would name an entry that isn't declared here.
inline constexpr LngKey ProgressiviFattura{Section, u"Progressivi Fattura"};
inline constexpr LngKey ProgressiviProforma{Section, u"Progressivi Proforma"};
inline constexpr LngKey ProgressiviRicFiscale{Section, u"Progressivi Ric Fiscale"};
inline constexpr LngKey ProgressiviDDT{Section, u"Progressivi DDT"};
inline constexpr LngKey ProgressiviOrdCliente{Section, u"Progressivi Ord Cliente"};
inline constexpr LngKey ProgressiviOrdFornitore{Section, u"Progressivi Ord Fornitore"};
inline constexpr LngKey ProgressiviPreventivo{Section, u"Progressivi Preventivo"};
inline constexpr LngKey ProgressiviVenBanco{Section, u"Progressivi Ven Banco"};
// "E-Mail Titolo" and "Tab E-Mail" are separate keys: the word order is part of the text.
inline constexpr LngKey EMailTitolo{Section, u"E-Mail Titolo"};
inline constexpr LngKey EMailIntestazione{Section, u"E-Mail Intestazione"};
inline constexpr LngKey EMailIndirizzo{Section, u"E-Mail Indirizzo"};
inline constexpr LngKey EMailServer{Section, u"E-Mail Server"};
// From here to the end of the section the keys have no group word in front. A key added here has
// to differ as a whole from the others in the section, since the same section and key with
// occurrence 1 would be the same entry.
inline constexpr LngKey CartellaInesistente{Section, u"Cartella Inesistente"};
inline constexpr LngKey PercorsoRelativo{Section, u"Percorso Relativo"};
inline constexpr LngKey PercorsoLungo{Section, u"Percorso Lungo"};
// "Archivio Assente" and "Archivio Inutilizzabile" are two keys, so the caller has to decide which
// case it has before it reads a text.
inline constexpr LngKey ArchivioAssente{Section, u"Archivio Assente"};
inline constexpr LngKey ArchivioInutilizzabile{Section, u"Archivio Inutilizzabile"};
inline constexpr LngKey NonSalvate{Section, u"Non Salvate"};
inline constexpr LngKey CartellaPredefinita{Section, u"Cartella Predefinita"};
} // namespace PreferenzeGenerali
namespace Informazioni {
// The namespace is Informazioni, while the menu entry with a related place is MenuAiuto::About; no
// constant ties the two together.
inline constexpr QStringView Section = u"INFORMAZIONI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey PerWindows{Section, u"Per Windows"};
inline constexpr LngKey Autore{Section, u"Autore"};
inline constexpr LngKey Versione{Section, u"Versione"};
} // namespace Informazioni
namespace Login {
// "UserName" and "Password" recur in GESTIONE UTENTI. A label changed for one section keeps its
// old wording in the other.
inline constexpr QStringView Section = u"LOGIN";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey UserName{Section, u"UserName"};
inline constexpr LngKey Password{Section, u"Password"};
} // namespace Login
namespace AnagraficaDitta {
// Most of these keys are spelled as in ANAGRAFICHE, so code that takes the section as a value can
// read either with the same key texts, for example "Citta" or "Sito Web".
inline constexpr QStringView Section = u"ANAGRAFICA DITTA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
// The key has a lower-case "o" between blanks, which the constant shows as a capital. Four
// sections use this exact spelling: this one, ANAGRAFICHE, RUBRICA and GESTIONE UTENTI.
inline constexpr LngKey CognomeORagioneSociale{Section, u"Cognome o Ragione Sociale"};
inline constexpr LngKey Nome{Section, u"Nome"};
inline constexpr LngKey Indirizzo{Section, u"Indirizzo"};
// The key is written without an accent, like "Unita di Misura" and "Quantita". An accented letter
// would make it a different sequence of characters.
inline constexpr LngKey Citta{Section, u"Citta"};
// Mixed case, "Cap", here and in the other sections that have it. The comparison of two
// QStringView values with == respects case, so "CAP" would not equal it.
inline constexpr LngKey Cap{Section, u"Cap"};
inline constexpr LngKey Provincia{Section, u"Provincia"};
inline constexpr LngKey Regione{Section, u"Regione"};
inline constexpr LngKey Nazione{Section, u"Nazione"};
inline constexpr LngKey Telefono{Section, u"Telefono"};
inline constexpr LngKey Telefax{Section, u"Telefax"};
inline constexpr LngKey Cellulare{Section, u"Cellulare"};
inline constexpr LngKey EMail{Section, u"EMail"};
inline constexpr LngKey SitoWeb{Section, u"Sito Web"};
} // namespace AnagraficaDitta
namespace CaricoScaricoDaOrdine {
// This section text begins with the whole of "CARICO SCARICO", itself a section below. Sections
// must be told apart by their full text: the first fourteen characters of both are the same.
inline constexpr QStringView Section = u"CARICO SCARICO DA ORDINE";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Documento{Section, u"Documento"};
inline constexpr LngKey Numero{Section, u"Numero"};
inline constexpr LngKey Data{Section, u"Data"};
inline constexpr LngKey Intestatario{Section, u"Intestatario"};
} // namespace CaricoScaricoDaOrdine
namespace DuplicaDocumento {
// "Numero" and "Data" stand here, in CARICO SCARICO DA ORDINE and in DOCUMENTI FISCALI, as three
// independent pairs of entries.
inline constexpr QStringView Section = u"DUPLICA DOCUMENTO";
inline constexpr LngKey Titolo{Section, u"Titolo"};
// The same key is found in CERCA DOCUMENTI FISCALI and DOCUMENTI FISCALI.
inline constexpr LngKey TipoDocumento{Section, u"Tipo Documento"};
inline constexpr LngKey Numero{Section, u"Numero"};
inline constexpr LngKey Data{Section, u"Data"};
} // namespace DuplicaDocumento
namespace CercaDocumentiFiscali {
// Both "CERCA" and "DOCUMENTI FISCALI" are sections as well. The first is the start of this text
// and the second its end, so a search for part of a section name can hit the wrong one.
inline constexpr QStringView Section = u"CERCA DOCUMENTI FISCALI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey TipoDocumento{Section, u"Tipo Documento"};
inline constexpr LngKey Numero{Section, u"Numero"};
inline constexpr LngKey Anno{Section, u"Anno"};
} // namespace CercaDocumentiFiscali
namespace DocumentiFiscali {
// The entries carry labels and no data: an amount, date or state shown beside one has to come from
// the caller.
inline constexpr QStringView Section = u"DOCUMENTI FISCALI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey TipoDocumento{Section, u"Tipo Documento"};
inline constexpr LngKey Numero{Section, u"Numero"};
inline constexpr LngKey Data{Section, u"Data"};
// SCANNER has a "File" key too. With its short name the constant is best written with its
// namespace, DocumentiFiscali::File.
inline constexpr LngKey File{Section, u"File"};
inline constexpr LngKey Definitivo{Section, u"Definitivo"};
inline constexpr LngKey MovimentaCassa{Section, u"Movimenta Cassa"};
// "Tit " is a prefix inside the key, used here for three entries. It is not short for the key
// "Titolo": both kinds exist in this section and name different texts.
inline constexpr LngKey TitIntestazione{Section, u"Tit Intestazione"};
inline constexpr LngKey Intestatario{Section, u"Intestatario"};
inline constexpr LngKey Pagamento{Section, u"Pagamento"};
inline constexpr LngKey Banca{Section, u"Banca"};
inline constexpr LngKey Vettore{Section, u"Vettore"};
inline constexpr LngKey DataTrasporto{Section, u"Data Trasporto"};
inline constexpr LngKey Ora{Section, u"Ora"};
inline constexpr LngKey Colli{Section, u"Colli"};
inline constexpr LngKey Aspetto{Section, u"Aspetto"};
inline constexpr LngKey Porto{Section, u"Porto"};
inline constexpr LngKey Destinazione{Section, u"Destinazione"};
inline constexpr LngKey Note{Section, u"Note"};
inline constexpr LngKey TitDettaglio{Section, u"Tit Dettaglio"};
inline constexpr LngKey TitRiepilogo{Section, u"Tit Riepilogo"};
// "Totale Righe" and "IVA Righe" down to "Importo Dovuto" are told apart by both words: "IVA
// Trasporto", "Trasporto" and "Totale IVA" are three entries. Nothing here relates the amounts to
// each other.
inline constexpr LngKey TotaleRighe{Section, u"Totale Righe"};
inline constexpr LngKey IVARighe{Section, u"IVA Righe"};
inline constexpr LngKey Trasporto{Section, u"Trasporto"};
// Singular "Aliquota IVA", as in ARTICOLI, OPERAZIONI MAGAZZINO and CARICO SCARICO; the menu key
// and the section name use the plural "Aliquote".
inline constexpr LngKey AliquotaIVA{Section, u"Aliquota IVA"};
inline constexpr LngKey IVATrasporto{Section, u"IVA Trasporto"};
inline constexpr LngKey TotaleIVA{Section, u"Totale IVA"};
inline constexpr LngKey TotaleNetto{Section, u"Totale Netto"};
inline constexpr LngKey Sconto{Section, u"Sconto"};
inline constexpr LngKey TotaleSconto{Section, u"Totale Sconto"};
inline constexpr LngKey Acconto{Section, u"Acconto"};
inline constexpr LngKey ImportoDovuto{Section, u"Importo Dovuto"};
// "Valuta", "Lire" and "Euro" are repeated in four sections: this one, ARTICOLI, CARICO SCARICO
// and GESTIONE CASSA. A change meant for all windows has to be made four times.
inline constexpr LngKey Valuta{Section, u"Valuta"};
inline constexpr LngKey Lire{Section, u"Lire"};
inline constexpr LngKey Euro{Section, u"Euro"};
} // namespace DocumentiFiscali
namespace Articoli {
// One section serves several groups of texts, whose headings are the keys that begin with "Tit ".
// The grouping exists only in the order of the lines and has no effect on an entry.
inline constexpr QStringView Section = u"ARTICOLI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Valuta{Section, u"Valuta"};
inline constexpr LngKey Lire{Section, u"Lire"};
inline constexpr LngKey Euro{Section, u"Euro"};
inline constexpr LngKey Codice{Section, u"Codice"};
// "Codice" is the beginning of "Codice Interno" and both are keys of this section, so the whole
// key has to match, not its first word.
inline constexpr LngKey CodiceInterno{Section, u"Codice Interno"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Classe{Section, u"Classe"};
inline constexpr LngKey Gruppo{Section, u"Gruppo"};
inline constexpr LngKey UnitaDiMisura{Section, u"Unita di Misura"};
inline constexpr LngKey AliquotaIVA{Section, u"Aliquota IVA"};
inline constexpr LngKey Promozione{Section, u"Promozione"};
inline constexpr LngKey Note{Section, u"Note"};
inline constexpr LngKey TitMovimenti{Section, u"Tit Movimenti"};
// "Tit Lista" belongs to ARTICOLI; COMBO and E-MAILER have a plain "Lista" instead.
inline constexpr LngKey TitLista{Section, u"Tit Lista"};
inline constexpr LngKey Selezione{Section, u"Selezione"};
inline constexpr LngKey Ordinamento{Section, u"Ordinamento"};
inline constexpr LngKey TitListini{Section, u"Tit Listini"};
inline constexpr LngKey TitRicarico{Section, u"Tit Ricarico"};
// "Tit Lire" and "Tit Euro" exist beside "Lire" and "Euro" in the same section, so TitLire and
// Lire are different texts although their names are close.
inline constexpr LngKey TitLire{Section, u"Tit Lire"};
inline constexpr LngKey TitEuro{Section, u"Tit Euro"};
inline constexpr LngKey Listino{Section, u"Listino"};
// "Prz" is spelled so in the key as well as in the constant. "Prz IVA Esclusa" and "Prz IVA
// Inclusa" return in CARICO SCARICO; "Prz Acquisto" is declared in this section alone.
inline constexpr LngKey PrzAcquisto{Section, u"Prz Acquisto"};
inline constexpr LngKey PrzIVAEsclusa{Section, u"Prz IVA Esclusa"};
inline constexpr LngKey PrzIVAInclusa{Section, u"Prz IVA Inclusa"};
inline constexpr LngKey TitMagazzino{Section, u"Tit Magazzino"};
// One word with a capital C inside, the same in CARICO SCARICO.
inline constexpr LngKey BarCode{Section, u"BarCode"};
inline constexpr LngKey Etichette{Section, u"Etichette"};
inline constexpr LngKey ScortaMinima{Section, u"Scorta Minima"};
inline constexpr LngKey ScortaAllarme{Section, u"Scorta Allarme"};
inline constexpr LngKey Posizione{Section, u"Posizione"};
// The three "Qta" keys recur with the same spelling in CARICO SCARICO, so a rename has to cover
// both sections.
inline constexpr LngKey QtaDisponibile{Section, u"Qta Disponibile"};
inline constexpr LngKey QtaImpegnata{Section, u"Qta Impegnata"};
inline constexpr LngKey QtaOrdinata{Section, u"Qta Ordinata"};
} // namespace Articoli
namespace ControlloScorte {
// Just a title is declared here. The related "Sottoscorta" texts are entries of MENU MAGAZZINO and
// MESSAGGI DI CONFEMA.
inline constexpr QStringView Section = u"CONTROLLO SCORTE";
inline constexpr LngKey Titolo{Section, u"Titolo"};
} // namespace ControlloScorte
namespace OperazioniMagazzino {
// Some keys are single words also found in ARTICOLI ("Classe", "Gruppo", "Promozione",
// "Ordinamento"), others are declared nowhere else, such as "Valorizzazione".
inline constexpr QStringView Section = u"OPERAZIONI MAGAZZINO";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey CodiceInterno{Section, u"Codice Interno"};
inline constexpr LngKey AliquotaIVA{Section, u"Aliquota IVA"};
inline constexpr LngKey Promozione{Section, u"Promozione"};
inline constexpr LngKey Classe{Section, u"Classe"};
inline constexpr LngKey Gruppo{Section, u"Gruppo"};
// "Operazione" is a key of CARICO SCARICO and AGGIORNA RECORD too, and is the singular of the menu
// key "Operazioni".
inline constexpr LngKey Operazione{Section, u"Operazione"};
inline constexpr LngKey Inventario{Section, u"Inventario"};
// Differs from "Promozione", five lines up, by its first word; the two are separate texts of one
// section.
inline constexpr LngKey AssociaPromozione{Section, u"Associa Promozione"};
inline constexpr LngKey CambioPosizione{Section, u"Cambio Posizione"};
inline constexpr LngKey AggiornaListini{Section, u"Aggiorna Listini"};
inline constexpr LngKey StampaListino{Section, u"Stampa Listino"};
inline constexpr LngKey Ordinamento{Section, u"Ordinamento"};
inline constexpr LngKey Valorizzazione{Section, u"Valorizzazione"};
} // namespace OperazioniMagazzino
namespace CaricoScarico {
// The section name is the start of "CARICO SCARICO DA ORDINE"; see that both are compared in full.
inline constexpr QStringView Section = u"CARICO SCARICO";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey CodiceInterno{Section, u"Codice Interno"};
inline constexpr LngKey BarCode{Section, u"BarCode"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Magazzino{Section, u"Magazzino"};
inline constexpr LngKey QtaDisponibile{Section, u"Qta Disponibile"};
inline constexpr LngKey QtaImpegnata{Section, u"Qta Impegnata"};
inline constexpr LngKey QtaOrdinata{Section, u"Qta Ordinata"};
// A bare "Situazione" here, while GESTIONE CASSA has "Situazione Lire" and "Situazione Euro" and
// no bare form.
inline constexpr LngKey Situazione{Section, u"Situazione"};
inline constexpr LngKey Listino{Section, u"Listino"};
inline constexpr LngKey PrzIVAEsclusa{Section, u"Prz IVA Esclusa"};
inline constexpr LngKey AliquotaIVA{Section, u"Aliquota IVA"};
inline constexpr LngKey PrzIVAInclusa{Section, u"Prz IVA Inclusa"};
inline constexpr LngKey Sconto{Section, u"Sconto"};
// Third of the "Prz" keys of this section, and the one that ARTICOLI doesn't have.
inline constexpr LngKey PrzUnitario{Section, u"Prz Unitario"};
inline constexpr LngKey Quantita{Section, u"Quantita"};
// The bare key "Totale" is found here alone; DOCUMENTI FISCALI always adds a second word, as in
// "Totale Netto".
inline constexpr LngKey Totale{Section, u"Totale"};
inline constexpr LngKey Lire{Section, u"Lire"};
inline constexpr LngKey Euro{Section, u"Euro"};
inline constexpr LngKey Operazione{Section, u"Operazione"};
inline constexpr LngKey Valuta{Section, u"Valuta"};
inline constexpr LngKey AggiornaPrezzi{Section, u"Aggiorna Prezzi"};
// "Carico" and "Scarico" are two keys, while the menu's "Carico Scarico" is one key with a blank
// in it.
inline constexpr LngKey Carico{Section, u"Carico"};
inline constexpr LngKey Scarico{Section, u"Scarico"};
inline constexpr LngKey Manuale{Section, u"Manuale"};
inline constexpr LngKey Eseguito{Section, u"Eseguito"};
} // namespace CaricoScarico
namespace Anagrafiche {
// The widest of the sections with names and addresses. RUBRICA holds a subset of its keys, and
// code that reads both by key text can rely only on the keys the two have in common.
inline constexpr QStringView Section = u"ANAGRAFICHE";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey CodiceInterno{Section, u"Codice Interno"};
// "Titolo" and "Titolo Anagrafica" are both keys of this section, as they are in GESTIONE UTENTI.
// Choosing Titolo for TitoloAnagrafica compiles and names the other text.
inline constexpr LngKey TitoloAnagrafica{Section, u"Titolo Anagrafica"};
inline constexpr LngKey Categoria{Section, u"Categoria"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey CognomeORagioneSociale{Section, u"Cognome o Ragione Sociale"};
inline constexpr LngKey Nome{Section, u"Nome"};
inline constexpr LngKey Indirizzo{Section, u"Indirizzo"};
inline constexpr LngKey Citta{Section, u"Citta"};
inline constexpr LngKey Cap{Section, u"Cap"};
inline constexpr LngKey Provincia{Section, u"Provincia"};
inline constexpr LngKey Regione{Section, u"Regione"};
inline constexpr LngKey Nazione{Section, u"Nazione"};
inline constexpr LngKey Telefono{Section, u"Telefono"};
inline constexpr LngKey Telefax{Section, u"Telefax"};
inline constexpr LngKey Cellulare{Section, u"Cellulare"};
inline constexpr LngKey EMail{Section, u"EMail"};
inline constexpr LngKey SitoWeb{Section, u"Sito Web"};
inline constexpr LngKey Sesso{Section, u"Sesso"};
// Here even the last word is lower case, "Data di nascita", whereas the next key has "Nascita"
// with a capital. The literal has to be kept letter by letter.
inline constexpr LngKey DataDiNascita{Section, u"Data di nascita"};
inline constexpr LngKey NascitaEstero{Section, u"Nascita Estero"};
inline constexpr LngKey CodiceFiscale{Section, u"Codice Fiscale"};
inline constexpr LngKey PartitaIVA{Section, u"Partita IVA"};
inline constexpr LngKey CCIAA{Section, u"CCIAA"};
inline constexpr LngKey RegistroIVA{Section, u"Registro IVA"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace Anagrafiche
namespace Banche {
// Unlike the sections for persons, this one has "Denominazione" and neither "Nome" nor "Cognome o
// Ragione Sociale". Code that walks those keys over several sections has to treat banks apart.
inline constexpr QStringView Section = u"BANCHE";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey CodiceInterno{Section, u"Codice Interno"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Denominazione{Section, u"Denominazione"};
inline constexpr LngKey Indirizzo{Section, u"Indirizzo"};
inline constexpr LngKey Citta{Section, u"Citta"};
inline constexpr LngKey Cap{Section, u"Cap"};
inline constexpr LngKey Provincia{Section, u"Provincia"};
inline constexpr LngKey Regione{Section, u"Regione"};
inline constexpr LngKey Nazione{Section, u"Nazione"};
inline constexpr LngKey Telefono{Section, u"Telefono"};
inline constexpr LngKey Telefax{Section, u"Telefax"};
inline constexpr LngKey ABI{Section, u"ABI"};
// All capitals here, but "Cab" in CODICI COMUNI. Comparing with respect to case, the two keys
// differ even before the sections are looked at.
inline constexpr LngKey CAB{Section, u"CAB"};
inline constexpr LngKey EMail{Section, u"EMail"};
inline constexpr LngKey SitoWeb{Section, u"Sito Web"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace Banche
namespace Cerca {
// The text "CERCA" and the key "Cerca" below differ in case only, and they fill different members
// of the entry.
inline constexpr QStringView Section = u"CERCA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
// Lng::Cerca::Cerca is valid: the outer name is the namespace, the inner one the entry. Inside the
// namespace the plain name Cerca means the entry.
inline constexpr LngKey Cerca{Section, u"Cerca"};
} // namespace Cerca
namespace Rubrica {
// All twelve keys are spelled as in ANAGRAFICHE, but "Cap", "Regione" and "Nazione" are among
// those that this section does without.
inline constexpr QStringView Section = u"RUBRICA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey CognomeORagioneSociale{Section, u"Cognome o Ragione Sociale"};
inline constexpr LngKey Nome{Section, u"Nome"};
inline constexpr LngKey Indirizzo{Section, u"Indirizzo"};
inline constexpr LngKey Citta{Section, u"Citta"};
inline constexpr LngKey Provincia{Section, u"Provincia"};
inline constexpr LngKey Telefono{Section, u"Telefono"};
inline constexpr LngKey Telefax{Section, u"Telefax"};
inline constexpr LngKey Cellulare{Section, u"Cellulare"};
inline constexpr LngKey EMail{Section, u"EMail"};
inline constexpr LngKey SitoWeb{Section, u"Sito Web"};
} // namespace Rubrica
namespace GestioneUtenti {
// The keys up to "Sito Web" follow ANAGRAFICHE; the remaining ones, from "UserName" on, are about
// the account and its rights.
inline constexpr QStringView Section = u"GESTIONE UTENTI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey TitoloAnagrafica{Section, u"Titolo Anagrafica"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey CodiceInterno{Section, u"Codice Interno"};
inline constexpr LngKey CognomeORagioneSociale{Section, u"Cognome o Ragione Sociale"};
inline constexpr LngKey Nome{Section, u"Nome"};
inline constexpr LngKey Indirizzo{Section, u"Indirizzo"};
inline constexpr LngKey Citta{Section, u"Citta"};
inline constexpr LngKey Cap{Section, u"Cap"};
inline constexpr LngKey Provincia{Section, u"Provincia"};
inline constexpr LngKey Regione{Section, u"Regione"};
inline constexpr LngKey Nazione{Section, u"Nazione"};
inline constexpr LngKey Telefono{Section, u"Telefono"};
inline constexpr LngKey Telefax{Section, u"Telefax"};
inline constexpr LngKey Cellulare{Section, u"Cellulare"};
inline constexpr LngKey EMail{Section, u"EMail"};
inline constexpr LngKey SitoWeb{Section, u"Sito Web"};
inline constexpr LngKey UserName{Section, u"UserName"};
inline constexpr LngKey Password{Section, u"Password"};
inline constexpr LngKey Conferma{Section, u"Conferma"};
// These entries are only the wording of the choices. What a user may do is not decided by them,
// and their order has no meaning to the compiler.
inline constexpr LngKey Lettura{Section, u"Lettura"};
inline constexpr LngKey Scrittura{Section, u"Scrittura"};
// PULSANTI also has "Stampa"; the entry here stands among "Lettura" and "Scrittura" and can be
// worded independently.
inline constexpr LngKey Stampa{Section, u"Stampa"};
inline constexpr LngKey Documenti{Section, u"Documenti"};
inline constexpr LngKey Preferenze{Section, u"Preferenze"};
// Same name as its namespace, allowed because it lies inside it. The key "Gestione Utenti" and the
// section "GESTIONE UTENTI" differ by case, so neither literal can stand in for the other.
inline constexpr LngKey GestioneUtenti{Section, u"Gestione Utenti"};
} // namespace GestioneUtenti
namespace GestioneCassa {
// Another section with its own "Valuta", "Lire" and "Euro".
inline constexpr QStringView Section = u"GESTIONE CASSA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Data{Section, u"Data"};
inline constexpr LngKey Nominativo{Section, u"Nominativo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
// "Importo Dare" and "Importo Avere" exist beside the bare "Dare" and "Avere" further down; the
// four are separate keys.
inline constexpr LngKey ImportoDare{Section, u"Importo Dare"};
inline constexpr LngKey ImportoAvere{Section, u"Importo Avere"};
inline constexpr LngKey Note{Section, u"Note"};
// Written in full, "Titolo Riepilogo", where DOCUMENTI FISCALI has "Tit Riepilogo". The two
// spellings can't be exchanged.
inline constexpr LngKey TitoloRiepilogo{Section, u"Titolo Riepilogo"};
// PROMOZIONI uses the bare "Dal" for its own text; here the word "Movimenti" is part of the key.
inline constexpr LngKey MovimentiDal{Section, u"Movimenti Dal"};
inline constexpr LngKey MovimentiAl{Section, u"Movimenti Al"};
inline constexpr LngKey Dare{Section, u"Dare"};
inline constexpr LngKey Avere{Section, u"Avere"};
inline constexpr LngKey SituazioneLire{Section, u"Situazione Lire"};
inline constexpr LngKey SituazioneEuro{Section, u"Situazione Euro"};
inline constexpr LngKey Valuta{Section, u"Valuta"};
inline constexpr LngKey Lire{Section, u"Lire"};
inline constexpr LngKey Euro{Section, u"Euro"};
} // namespace GestioneCassa
namespace TitoliAnagrafici {
// This section and the next four (ASPETTI, PAGAMENTI, CLASSI ARTICOLI, GRUPPI ARTICOLI) have
// exactly the same keys: "Titolo", "Codice", "Descrizione", "Note". Code can read any of the five
// by passing its Section with one of those keys, as long as they stay alike.
inline constexpr QStringView Section = u"TITOLI ANAGRAFICI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace TitoliAnagrafici
namespace Aspetti {
// The section is plural; DOCUMENTI FISCALI has the singular "Aspetto" as a key.
inline constexpr QStringView Section = u"ASPETTI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace Aspetti
namespace Pagamenti {
// DOCUMENTI FISCALI has the singular "Pagamento" as a key of its own.
inline constexpr QStringView Section = u"PAGAMENTI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace Pagamenti
namespace ClassiArticoli {
// ARTICOLI and OPERAZIONI MAGAZZINO call their label "Classe"; the menu key is "Classi Articoli".
inline constexpr QStringView Section = u"CLASSI ARTICOLI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace ClassiArticoli
namespace GruppiArticoli {
// A key added to this section alone would end its likeness to the four before it.
inline constexpr QStringView Section = u"GRUPPI ARTICOLI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace GruppiArticoli
namespace UnitaDiMisura {
// The four common keys plus "Abbreviazione".
inline constexpr QStringView Section = u"UNITA DI MISURA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Abbreviazione{Section, u"Abbreviazione"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace UnitaDiMisura
namespace AliquoteIva {
// The four common keys plus "Aliquota", a shorter key than the "Aliquota IVA" used by the sections
// for articles and documents.
inline constexpr QStringView Section = u"ALIQUOTE IVA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Aliquota{Section, u"Aliquota"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace AliquoteIva
namespace Sconti {
// The four common keys plus "Sconto". Section and key differ in number and case: "SCONTI" against
// "Sconto".
inline constexpr QStringView Section = u"SCONTI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Sconto{Section, u"Sconto"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace Sconti
namespace Promozioni {
// Also has "Sconto", and adds two keys for a period to the four common ones.
inline constexpr QStringView Section = u"PROMOZIONI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Dal{Section, u"Dal"};
inline constexpr LngKey Al{Section, u"Al"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Sconto{Section, u"Sconto"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace Promozioni
namespace CodiciComuni {
// Has no "Codice", "Descrizione" or "Note", so it can't be read by code written for the four
// common keys.
inline constexpr QStringView Section = u"CODICI COMUNI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Comune{Section, u"Comune"};
inline constexpr LngKey Provincia{Section, u"Provincia"};
inline constexpr LngKey Regione{Section, u"Regione"};
inline constexpr LngKey Nazione{Section, u"Nazione"};
inline constexpr LngKey Prefisso{Section, u"Prefisso"};
inline constexpr LngKey Cap{Section, u"Cap"};
// Starts with the whole of the key before it, "Cap", and is told from it by the second word.
inline constexpr LngKey CapMax{Section, u"Cap Max"};
inline constexpr LngKey Cab{Section, u"Cab"};
inline constexpr LngKey CodiceCatastale{Section, u"Codice Catastale"};
} // namespace CodiciComuni
namespace AggiornaRecord {
// The last four keys repeat those of PULSANTI, but in this section they are separate entries that
// may be worded in another way.
inline constexpr QStringView Section = u"AGGIORNA RECORD";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Operazione{Section, u"Operazione"};
inline constexpr LngKey Inizio{Section, u"Inizio"};
inline constexpr LngKey Trascorso{Section, u"Trascorso"};
inline constexpr LngKey Tentativi{Section, u"Tentativi"};
inline constexpr LngKey Elimina{Section, u"Elimina"};
inline constexpr LngKey Modifica{Section, u"Modifica"};
inline constexpr LngKey Nuovo{Section, u"Nuovo"};
inline constexpr LngKey Salva{Section, u"Salva"};
} // namespace AggiornaRecord
namespace ConversioneArchivio {
// The copy of an older archive into the current layout, by the conversion and the upgrade tool.
inline constexpr QStringView Section = u"CONVERSIONE ARCHIVIO";
// SCANNER has an "Apertura" too, so the namespace is needed to say which one is meant.
inline constexpr LngKey Apertura{Section, u"Apertura"};
// "Non Archivio", "Tabella Mancante" and "Campo Mancante" are keys of MESSAGGI DI AVVIO as well. A
// conversion and a start-up can thus word the same finding differently, and a change to one
// doesn't reach the other.
inline constexpr LngKey NonArchivio{Section, u"Non Archivio"};
inline constexpr LngKey TabellaMancante{Section, u"Tabella Mancante"};
inline constexpr LngKey ChiaveMancante{Section, u"Chiave Mancante"};
inline constexpr LngKey CampoMancante{Section, u"Campo Mancante"};
inline constexpr LngKey ValoreErrato{Section, u"Valore Errato"};
// Kept apart from "Valore Errato" and "Fuori Intervallo", so a caller has to know which of the
// three it met before it picks the text.
inline constexpr LngKey ImportoEccessivo{Section, u"Importo Eccessivo"};
inline constexpr LngKey FuoriIntervallo{Section, u"Fuori Intervallo"};
// "Nessun Utente" and "Nessun Gestore" are two findings with a text each; one does not stand for
// the other.
inline constexpr LngKey NessunUtente{Section, u"Nessun Utente"};
inline constexpr LngKey NessunGestore{Section, u"Nessun Gestore"};
} // namespace ConversioneArchivio
namespace EMailer {
// The hyphen is part of the section text; the menu key that resembles it, "EMailer", has none.
inline constexpr QStringView Section = u"E-MAILER";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Destinatari{Section, u"Destinatari"};
inline constexpr LngKey Oggetto{Section, u"Oggetto"};
inline constexpr LngKey Data{Section, u"Data"};
inline constexpr LngKey Allegati{Section, u"Allegati"};
inline constexpr LngKey Corpo{Section, u"Corpo"};
inline constexpr LngKey Messaggio{Section, u"Messaggio"};
inline constexpr LngKey Lista{Section, u"Lista"};
// "Allegato Archivio" is singular and two words, "Allegati" plural and one; both are keys of this
// section.
inline constexpr LngKey AllegatoArchivio{Section, u"Allegato Archivio"};
} // namespace EMailer
namespace SelezioneSoggetti {
// "Selezione" is both the start of this section's name and, in its own case, one of its keys.
inline constexpr QStringView Section = u"SELEZIONE SOGGETTI";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Selezione{Section, u"Selezione"};
inline constexpr LngKey Nominativo{Section, u"Nominativo"};
inline constexpr LngKey Categoria{Section, u"Categoria"};
inline constexpr LngKey SoggettiEliminati{Section, u"Soggetti Eliminati"};
} // namespace SelezioneSoggetti
namespace Statistiche {
// "Anno" is also a key of CERCA DOCUMENTI FISCALI.
inline constexpr QStringView Section = u"STATISTICHE";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Anno{Section, u"Anno"};
inline constexpr LngKey Grafico{Section, u"Grafico"};
inline constexpr LngKey Prospetto{Section, u"Prospetto"};
} // namespace Statistiche
namespace Agenda {
inline constexpr QStringView Section = u"AGENDA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey Utente{Section, u"Utente"};
inline constexpr LngKey TipoScadenza{Section, u"Tipo Scadenza"};
inline constexpr LngKey Data{Section, u"Data"};
// "Data Avviso", "Data" and "Preavviso" are three keys; the section keeps the notice apart from
// the date itself.
inline constexpr LngKey DataAvviso{Section, u"Data Avviso"};
inline constexpr LngKey Preavviso{Section, u"Preavviso"};
inline constexpr LngKey Ora{Section, u"Ora"};
// A bare "Fatto" here; PROMEMORIA has "Fatto Uno" and "Fatto Tutti" instead.
inline constexpr LngKey Fatto{Section, u"Fatto"};
inline constexpr LngKey Descrizione{Section, u"Descrizione"};
inline constexpr LngKey Codice{Section, u"Codice"};
inline constexpr LngKey Note{Section, u"Note"};
} // namespace Agenda
namespace Promemoria {
inline constexpr QStringView Section = u"PROMEMORIA";
inline constexpr LngKey Titolo{Section, u"Titolo"};
// The four actions come in pairs, "Uno" and "Tutti", for each of two verbs. A slip between the two
// constants of a pair compiles without a warning, so the call must be checked by eye.
inline constexpr LngKey FattoUno{Section, u"Fatto Uno"};
inline constexpr LngKey FattoTutti{Section, u"Fatto Tutti"};
inline constexpr LngKey PosticipaUno{Section, u"Posticipa Uno"};
inline constexpr LngKey PosticipaTutti{Section, u"Posticipa Tutti"};
} // namespace Promemoria
namespace Calendario {
inline constexpr QStringView Section = u"CALENDARIO";
// "Titolo" is read twice: the web browser's title, then the date picker's.
inline constexpr LngKey TitoloBrowser{Section, u"Titolo"};
inline constexpr LngKey Vai{Section, u"Vai"};
inline constexpr LngKey Indietro{Section, u"Indietro"};
inline constexpr LngKey Avanti{Section, u"Avanti"};
// The key is five characters long: the last one is a blank inside the quotes. An editor or a
// tidy-up that trims it makes another key, since "Stop" and "Stop " are unequal.
inline constexpr LngKey Stop{Section, u"Stop "};
inline constexpr LngKey Home{Section, u"Home"};
inline constexpr LngKey Aggiorna{Section, u"Aggiorna"};
inline constexpr LngKey Preferiti{Section, u"Preferiti"};
inline constexpr LngKey Chiudi{Section, u"Chiudi"};
// Two constants of one namespace can't both be called Titolo, hence the two names. Traced:
// TitoloBrowser is {"CALENDARIO", "Titolo", 1} by the default, this one is {"CALENDARIO",
// "Titolo", 2}. Without the 2 both would be the same entry.
inline constexpr LngKey TitoloCalendario{Section, u"Titolo", 2};
} // namespace Calendario
namespace MessaggiDiConfema {
inline constexpr QStringView Section = u"MESSAGGI DI CONFEMA";
inline constexpr LngKey Annulla{Section, u"Annulla"};
// "Confermi", not the "Conferma" of PULSANTI.
inline constexpr LngKey Confermi{Section, u"Confermi"};
inline constexpr LngKey Elimina{Section, u"Elimina"};
inline constexpr LngKey Esci{Section, u"Esci"};
inline constexpr LngKey Salva{Section, u"Salva"};
// DOCUMENTI FISCALI has the shorter "Definitivo" as the label of its own field.
inline constexpr LngKey DocumentoDefinitivo{Section, u"Documento Definitivo"};
inline constexpr LngKey Sottoscorta{Section, u"Sottoscorta"};
} // namespace MessaggiDiConfema
namespace MessaggiInformativi {
// The counterpart of "Riuscita" is "Non Riuscita", which lies in the next section, so code that
// reports an outcome takes its text from two namespaces.
inline constexpr QStringView Section = u"MESSAGGI INFORMATIVI";
inline constexpr LngKey Riavviare{Section, u"Riavviare"};
inline constexpr LngKey Riuscita{Section, u"Riuscita"};
} // namespace MessaggiInformativi
namespace MessaggiDiErrore {
inline constexpr QStringView Section = u"MESSAGGI DI ERRORE";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey CampoOmesso{Section, u"Campo Omesso"};
inline constexpr LngKey Confronto{Section, u"Confronto"};
inline constexpr LngKey DocumentoDuplicato{Section, u"Documento Duplicato"};
// Lower case after the first word, "File non trovato", while "Non Trovato" below has capitals.
// They are two keys, and the case of each has to be kept.
inline constexpr LngKey FileNonTrovato{Section, u"File non trovato"};
inline constexpr LngKey FormatoDati{Section, u"Formato Dati"};
// SCANNER has an "Interrotta" of its own.
inline constexpr LngKey Interrotta{Section, u"Interrotta"};
inline constexpr LngKey LunghezzaDati{Section, u"Lunghezza Dati"};
// COMANDI has "Non Riuscito", with another last letter, as a separate key.
inline constexpr LngKey NonRiuscita{Section, u"Non Riuscita"};
inline constexpr LngKey NonTrovato{Section, u"Non Trovato"};
inline constexpr LngKey PwdDiverse{Section, u"Pwd Diverse"};
inline constexpr LngKey PwdErrata{Section, u"Pwd Errata"};
// Beside "Documento Duplicato": one speaks of a record, the other of a document, and the caller
// chooses.
inline constexpr LngKey RecordDuplicato{Section, u"Record Duplicato"};
inline constexpr LngKey RisoluzioneVideo{Section, u"Risoluzione Video"};
inline constexpr LngKey UsrInesistente{Section, u"Usr Inesistente"};
inline constexpr LngKey UsrNonAbilitato{Section, u"Usr Non Abilitato"};
} // namespace MessaggiDiErrore
// The start-up's own texts: why an archive cannot be used. Lower-case texts follow a message as its detail.
namespace MessaggiDiAvvio {
inline constexpr QStringView Section = u"MESSAGGI DI AVVIO";
inline constexpr LngKey ArchivioIlleggibile{Section, u"Archivio Illeggibile"};
inline constexpr LngKey ArchivioOccupato{Section, u"Archivio Occupato"};
// This section has five keys about a version: "Versione Successiva", "Senza Versione", "Versione
// Vuota", "Versione Diversa" and "Nessuna Versione". "Senza" and "Nessuna" are easily confused,
// yet they are different entries.
inline constexpr LngKey VersioneSuccessiva{Section, u"Versione Successiva"};
inline constexpr LngKey NonApribile{Section, u"Non Apribile"};
inline constexpr LngKey NonArchivio{Section, u"Non Archivio"};
inline constexpr LngKey Troncato{Section, u"Troncato"};
inline constexpr LngKey SenzaVersione{Section, u"Senza Versione"};
inline constexpr LngKey VersioneVuota{Section, u"Versione Vuota"};
inline constexpr LngKey VersioneDiversa{Section, u"Versione Diversa"};
inline constexpr LngKey NessunaVersione{Section, u"Nessuna Versione"};
inline constexpr LngKey Bloccato{Section, u"Bloccato"};
inline constexpr LngKey SolaLettura{Section, u"Sola Lettura"};
inline constexpr LngKey Danneggiato{Section, u"Danneggiato"};
inline constexpr LngKey ErroreArchivio{Section, u"Errore Archivio"};
inline constexpr LngKey CartellaNonRaggiungibile{Section, u"Cartella Non Raggiungibile"};
inline constexpr LngKey ImpostazioniSpostate{Section, u"Impostazioni Spostate"};
inline constexpr LngKey RipristinoImpostazioni{Section, u"Ripristino Impostazioni"};
inline constexpr LngKey ArchivioPredefinito{Section, u"Archivio Predefinito"};
inline constexpr LngKey AltroComputer{Section, u"Altro Computer"};
// "Indici Non Scritti" and "Campi Non Scritti" keep a failure on indexes apart from one on fields.
inline constexpr LngKey IndiciNonScritti{Section, u"Indici Non Scritti"};
inline constexpr LngKey CampiNonScritti{Section, u"Campi Non Scritti"};
// Same key as in CONVERSIONE ARCHIVIO, other section; so is the next.
inline constexpr LngKey TabellaMancante{Section, u"Tabella Mancante"};
inline constexpr LngKey CampoMancante{Section, u"Campo Mancante"};
} // namespace MessaggiDiAvvio
// The e-mail client's reasons for a failed send, shown after the "Non Riuscita" text in the log.
namespace InvioEMail {
// The section has a hyphen, as "E-MAILER" has, and the constant's namespace doesn't.
inline constexpr QStringView Section = u"INVIO E-MAIL";
inline constexpr LngKey NessunaRisposta{Section, u"Nessuna Risposta"};
inline constexpr LngKey ConnessioneChiusa{Section, u"Connessione Chiusa"};
inline constexpr LngKey RigaLunga{Section, u"Riga Lunga"};
inline constexpr LngKey TroppeRighe{Section, u"Troppe Righe"};
} // namespace InvioEMail
// The window a start-up shows while it adds to the archive what this version of the layout needs.
namespace AggiornamentoArchivio {
// Texts with markers are filled by the caller. If one of them is to become the %3 of Passo, its
// own %1 and %2 must be filled first: QString::arg replaces the lowest-numbered marker found in
// the whole string, including one that came in with an inserted text.
inline constexpr QStringView Section = u"AGGIORNAMENTO ARCHIVIO";
inline constexpr LngKey Titolo{Section, u"Titolo"};
inline constexpr LngKey InCorso{Section, u"In Corso"};
// %1 and %2: the step and the number of steps; %3 what it makes.
inline constexpr LngKey Passo{Section, u"Passo"};
inline constexpr LngKey Completato{Section, u"Completato"};
// %1 the index or field, %2 the archive (table) it belongs to.
inline constexpr LngKey CreazioneIndice{Section, u"Creazione Indice"};
// A caller that fills the markers passes the index first and its table second, and for the next
// entry the field first and the table second; swapped arguments would still give a readable but
// false sentence.
inline constexpr LngKey RimozioneIndice{Section, u"Rimozione Indice"};
inline constexpr LngKey AggiuntaCampo{Section, u"Aggiunta Campo"};
} // namespace AggiornamentoArchivio
// The program's own texts, beyond the sections above.
namespace NuovoArchivio {
// Both the file's own failures and the terminal dialogue have their texts here, so the namespace
// covers two stages of making an archive.
inline constexpr QStringView Section = u"NUOVO ARCHIVIO";
inline constexpr LngKey Esistente{Section, u"Esistente"};
inline constexpr LngKey Cartella{Section, u"Cartella"};
inline constexpr LngKey CartellaNonScrivibile{Section, u"Cartella Non Scrivibile"};
inline constexpr LngKey Creazione{Section, u"Creazione"};
// "Creazione", "Scrittura" and "Rinomina" name three different steps, so a message can say at
// which one the work stopped.
inline constexpr LngKey Scrittura{Section, u"Scrittura"};
inline constexpr LngKey Rinomina{Section, u"Rinomina"};
// The terminal dialogue of the program's --new-archive.
inline constexpr LngKey Amministratore{Section, u"Amministratore"};
inline constexpr LngKey ChiediUtente{Section, u"Chiedi Utente"};
inline constexpr LngKey ChiediPassword{Section, u"Chiedi Password"};
inline constexpr LngKey RipetiPassword{Section, u"Ripeti Password"};
inline constexpr LngKey NonCreato{Section, u"Non Creato"};
inline constexpr LngKey Creato{Section, u"Creato"};
// Starts with the whole of "Creato", the key before it; the rest of the text is what tells them
// apart.
inline constexpr LngKey CreatoPerAggiornamento{Section, u"Creato Per Aggiornamento"};
// What is wrong with the administrator's user name or password; %1 is its label.
inline constexpr LngKey CampoVuoto{Section, u"Campo Vuoto"};
// The three "Campo" keys are three separate faults of one input. Since %1 is its label, the same
// text serves the user name and the password.
inline constexpr LngKey CampoLungo{Section, u"Campo Lungo"};
inline constexpr LngKey CampoCaratteri{Section, u"Campo Caratteri"};
} // namespace NuovoArchivio
namespace Scanner {
// "Apertura", "Avvio", "Interrotta" and "File" are also keys or parts of keys in other sections,
// so these constants need their namespace in a call.
inline constexpr QStringView Section = u"SCANNER";
inline constexpr LngKey NonDisponibile{Section, u"Non Disponibile"};
// "Nessuno" and "Non Disponibile" are two different findings, each with its own text.
inline constexpr LngKey Nessuno{Section, u"Nessuno"};
inline constexpr LngKey Apertura{Section, u"Apertura"};
inline constexpr LngKey Avvio{Section, u"Avvio"};
inline constexpr LngKey Dimensioni{Section, u"Dimensioni"};
inline constexpr LngKey Interrotta{Section, u"Interrotta"};
inline constexpr LngKey Illeggibile{Section, u"Illeggibile"};
inline constexpr LngKey File{Section, u"File"};
} // namespace Scanner
namespace Browser {
// Holds one text; the titles and buttons that go with the browser are entries of CALENDARIO, such
// as TitoloBrowser and Vai.
inline constexpr QStringView Section = u"BROWSER";
inline constexpr LngKey SenzaSandbox{Section, u"Senza Sandbox"};
} // namespace Browser
namespace Comandi {
inline constexpr QStringView Section = u"COMANDI";
inline constexpr LngKey NonRiuscito{Section, u"Non Riuscito"};
// A text for an error that has no better description; "Non Riuscito" is the other entry of this
// section.
inline constexpr LngKey ErroreSconosciuto{Section, u"Errore Sconosciuto"};
} // namespace Comandi
} // namespace Lng
// clang-format on
