// The eight code tables of the catalogue and what each of their windows shows, checks and prints.
#pragma once

#include "CodeTableKeys.h"

#include <QString>
#include <vector>

struct CodeTableDescriptor
{
    CodeTable code;   // the table, its key and its value (see CodeTableKeys)
    QString window;   // frmAliquoteIVA
    QString tool;     // the main window's tool that opens it
    QString section;  // language section of its captions
    QString table;    // tblAliquoteIVA
    QString keyField; // IDAliquota
    // The third value, when the table has one.
    QString thirdField;           // dAliquota
    QString thirdBox;             // txtAliquota
    QString thirdLabel;           // the label's language key: Aliquota
    QString thirdCaption;         // the grid column's caption, a fixed text
    QString thirdPrintColumn;     // its column of the print table
    int thirdMaxLength = 0;       // the box's own limit (two digits of a rate); 0: the field's width
    QString thirdTag;             // key filter rule
    bool thirdNumeric = false;    // a whole percentage, stored as a number
    bool thirdRequired = false;   // an empty value is refused
    QString notesTag;             // key filter rule of the notes
    QString helpPage;             // in HELP/
    QString report;               // in REPORTS/
    QString printTable;           // table of the print database
    QString printPrefix;          // report prefix of its rows
    int maxRows = 0;              // more rows than this are never added through the window (0: no limit)
    bool wideDescription = false; // the description box follows the window's width

    bool hasThird() const { return !thirdField.isEmpty(); }
};

const std::vector<CodeTableDescriptor>& codeTables();
// nullptr when no code table has that window name.
const CodeTableDescriptor* codeTable(const QString& window);
