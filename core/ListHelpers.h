// Helpers for the combo boxes and list boxes whose items carry a record key as their value
// (Qt::UserRole), and for the letter lists of the card windows.
#pragma once

#include "Archive.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QWidget;

// The role that holds an item's numeric value in combo boxes and list boxes.
inline constexpr int kItemValueRole = Qt::UserRole;

// The value of the selected item of a combo box or list box; 0 when none is selected.
qint64 fnGetComboID(const QWidget* cmb);
// The text of the first item whose value is lID; empty when none.
QString fnGetComboText(const QWidget* cmb, qint64 lID);
// Combo box or list box: the first item whose value is lID. List view (QTreeWidget): the first item
// whose key carries lID as its first id. -1 when none, or for another kind of control.
int fnFindItemIndex(const QWidget* ctl, qint64 lID);
// Selects in a combo box or list box the first item whose text begins with sText, in any case.
// Returns its index; -1 when none matches (the selection stays) or ctl is another kind of control.
int fnSelectString(QWidget* ctl, const QString& sText);
// Orders the items of a combo box or list box by their text, in any case, as a sorted list keeps them
// (texts, not numbers: "10" before "5"; an empty item first). The selected item stays selected.
void fnSortItems(QWidget* ctl);
// Fills cmb with an optional empty item (value 0), "A" to "Z" (1 to 26) and optionally "0" to "9"
// (27 to 36).
void fnFillAlphabet(QComboBox* cmb, bool bDigits, bool bEmpty);

// What fnFillCombo does besides listing the rows; each field may be left out.
struct FillComboOptions
{
    QVariantList values = {}; // bound to the query's placeholders, in order
    QString filterField = {}; // non-empty: only the rows whose field equals filterValue are listed
    QVariant filterValue = {};
    bool addEmpty = false;   // an empty first item (value 0)
    qint64 selectId = 0;     // the item of this value is selected afterwards,
    QString selectText = {}; // else the first item beginning with this text
};

// Fills a combo box or list box from the rows of a query. Item text: the fields of sFields joined by
// "&" ("sCognomeRS&sNome": the first value, a blank and the second, then " [value]" for each further
// field); item value: sIDField. The options filter the rows, add an empty first item and choose the
// item selected afterwards. Database errors are returned, the list keeping the rows read so far.
DbError fnFillCombo(QWidget* ctl, const QSqlDatabase& db, const QString& sql, const QString& sIDField,
                    const QString& sFields, const FillComboOptions& options = {});
// A code-table list as a window fills it when it opens: an empty first item (value 0), then every row
// of sTable on the archive, text sTextField and value sIDField, in text order.
DbError fnFillLookup(QComboBox* cmb, const QString& sTable, const QString& sIDField,
                     const QString& sTextField);
