// The print database dbPrint.db: created with its tables when missing, the header writer and the row
// writers, one per print table. Writers show no message: they answer true when the row was written.
#pragma once

#include "Decimal.h"
#include "PrintRow.h"
#include "PrintTables.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QVariantList>
#include <array>

// The connection to the print database, created with every table when the file or a table is missing.
QSqlDatabase fnOpenPrintDatabase();

// A value converted for its column: nullopt when it does not convert, an invalid QVariant for Null.
std::optional<QVariant> fnPrintConvert(const PrintColumn& column, const QVariant& value);

// The eighteen report parameters of the header row. A date that is the number 1 stands for today;
// other numbers are day serials (0 = 30/12/1899).
struct PrintHeaderParams
{
    std::array<double, 6> dNum{};
    std::array<QString, 6> sStr;
    std::array<QVariant, 6> dtDate{1, 1, 1, 1, 1, 1};

    // Number i (0 to 5) as an amount worked out by the caller; the header's number columns hold doubles.
    void setAmount(std::size_t i, Decimal amount) { dNum.at(i) = amount.toDouble(); }
};

// The company record copied into the one header row; with bReset the row is replaced and takes the
// parameters, without it only the company columns and nPagine change.
bool fnPrintSetHeader(bool bReset, const PrintHeaderParams& params, qint64 nPages);

// One row of a print table from values in column order; bClear empties the table first. An empty
// value 0 writes nothing and answers false.
bool fnPrintAddRow(const QString& table, bool bClear, const QVariantList& aValues);
// One row filled by column name; a row with a misnamed column is refused like one that does not
// convert (with bClear the table is still emptied, so an earlier print never shows in its place).
bool fnPrintAddRow(const PrintRow& row, bool bClear);

bool fnPrintAddPagamenti(bool bClear, const QVariantList& aValues);
bool fnPrintAddAspetti(bool bClear, const QVariantList& aValues);
bool fnPrintAddClassiArticoli(bool bClear, const QVariantList& aValues);
bool fnPrintAddTitoliAnagrafici(bool bClear, const QVariantList& aValues);
bool fnPrintAddGruppiArticoli(bool bClear, const QVariantList& aValues);
bool fnPrintAddUnitaDiMisura(bool bClear, const QVariantList& aValues);
bool fnPrintAddSconti(bool bClear, const QVariantList& aValues);
bool fnPrintAddAliquoteIVA(bool bClear, const QVariantList& aValues);
bool fnPrintAddScadenze(bool bClear, const QVariantList& aValues);
bool fnPrintAddPromozioni(bool bClear, const QVariantList& aValues);
bool fnPrintAddMovCassa(bool bClear, const QVariantList& aValues);
bool fnPrintAddCodiciComuni(bool bClear, const QVariantList& aValues);
bool fnPrintAddBanche(bool bClear, const QVariantList& aValues);
bool fnPrintAddAnagrafiche(bool bClear, const QVariantList& aValues);
bool fnPrintAddDocumentiFiscali(bool bClear, const QVariantList& aValues);
bool fnPrintAddRighe(bool bClear, const QVariantList& aValues);
bool fnPrintAddArticoli(bool bClear, const QVariantList& aValues);
bool fnPrintAddMagazzino(bool bClear, const QVariantList& aValues);
bool fnPrintAddMovMagazzino(bool bClear, const QVariantList& aValues);

// The copyright notice of the header row.
inline constexpr const char* kAppCopyright = "Copyright © Tavendo4";
