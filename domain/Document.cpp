/*
 * Ties the members of a document header to the fields of tblDocumentiFiscali by name, in one list.
 * The rows of a document are not part of it; they have their own map in DocRow.
 */
#include "Document.h"

// Returns the one map by reference, valid for the rest of the program. Unlike the map of DocRow,
// it includes the record's own key, IDDocFiscale.
const FieldMap<DocumentHeader>& DocumentHeader::fieldMap()
{
    using H = DocumentHeader;
    // Built on the first call. A member added to DocumentHeader needs its pair here too:
    // operator== compares it at once, but without a pair the map does not know it. The compiler
    // checks the member, not the spelling of the field name, which is plain text.
    static const FieldMap<H> map(QStringLiteral("tblDocumentiFiscali"),
                                 {{"IDDocFiscale", &H::IDDocFiscale},
                                  {"IDTipoDocFiscale", &H::IDTipoDocFiscale},
                                  {"lNumero", &H::lNumero},
                                  {"dtData", &H::dtData},
                                  {"sFile", &H::sFile},
                                  {"IDIntestatario", &H::IDIntestatario},
                                  {"IDPagamento", &H::IDPagamento},
                                  {"IDBanca", &H::IDBanca},
                                  {"IDVettore", &H::IDVettore},
                                  {"dtDataTrasporto", &H::dtDataTrasporto},
                                  {"sOra", &H::sOra},
                                  {"iColli", &H::iColli},
                                  {"IDAspetto", &H::IDAspetto},
                                  {"IDPorto", &H::IDPorto},
                                  {"sDestinazione", &H::sDestinazione},
                                  {"sNote", &H::sNote},
                                  {"curTotRigheE", &H::curTotRigheE},
                                  {"curIVARigheE", &H::curIVARigheE},
                                  {"curPrzTraspE", &H::curPrzTraspE},
                                  {"IDAlqTrasp", &H::IDAlqTrasp},
                                  {"curIVATraspE", &H::curIVATraspE},
                                  {"curTotIVAE", &H::curTotIVAE},
                                  {"curTotNettoE", &H::curTotNettoE},
                                  {"IDSconto", &H::IDSconto},
                                  {"curTotScontoE", &H::curTotScontoE},
                                  {"curAccontoE", &H::curAccontoE},
                                  {"curImpDovutoE", &H::curImpDovutoE},
                                  {"bDefinitivo", &H::bDefinitivo},
                                  {"bMovCassa", &H::bMovCassa},
                                  {"bStornato", &H::bStornato}});
    return map;
}
