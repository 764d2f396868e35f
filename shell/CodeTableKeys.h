// The eight code tables by what names them in the archive: the table, its key and its value, and what a
// list of them shows. The code-table windows take these names from here, and so do the lists that other
// windows fill from a code table.
#pragma once

#include "Archive.h"

#include <QString>

class QComboBox;

enum class CodeTable {
    AliquoteIVA,
    UnitaDiMisura,
    Sconti,
    GruppiArticoli,
    ClassiArticoli,
    Aspetti,
    Pagamenti,
    TitoliAnagrafici,
};

struct CodeTableKeys
{
    QString table;      // tblAliquoteIVA
    QString keyField;   // IDAliquota
    QString valueField; // dAliquota: the value beside the description, where the table has one

    // The field a list of the table shows: its value (a rate, an abbreviation), else its description.
    QString listField() const;
};

const CodeTableKeys& codeTableKeys(CodeTable table);

// Fills a list with a code table as a window does when it opens: the empty item, then every row by what
// listField() names, in text order (see fnFillLookup).
DbError fnFillLookup(QComboBox* cmb, CodeTable table);
