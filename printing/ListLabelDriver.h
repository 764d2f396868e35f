// The driver between the print database and the report engine (mdlListLabel7): publishes record sets
// as engine variables or fields, runs list and label jobs, opens the designer, and runs the whole
// sequence a record window's print button follows.
#pragma once

#include "PrintRecordset.h"
#include "ReportEngine.h"

class QWidget;

// Publishes every column of rs's current row as sPrefix + "_" + column name: as variables (kind by
// the value) or as fields (kind by the column's type). Dates go as day serials, money as text, Null as
// an empty content.
void fnLLDefineRecordset(ReportEngine& ll, const PrintRecordset& rs, const QString& sPrefix,
                         bool bAsVariables);

// The list job: page count into the header (nPagine), every row of rsFields into the table, then the
// destination (the preview for LL_PRINT_PREVIEW). Needs the print right.
void fnLLPrintList(int nDestination, PrintRecordset& rsVars, const QString& sVarPrefix,
                   PrintRecordset& rsFields, const QString& sFieldPrefix, ReportEngine& ll,
                   const QString& sProject, QWidget* frmParent, bool bFieldsAsVariables,
                   PrintRecordset* rsExtra = nullptr, const QString& sExtraPrefix = {});

// The label job: the options dialog with a page range, one label per row of rsFields, the preview.
// Needs the print right.
void fnLLPrintLabels(int nDestination, PrintRecordset& rsVars, const QString& sVarPrefix,
                     PrintRecordset& rsFields, const QString& sFieldPrefix, ReportEngine& ll,
                     const QString& sProject, QWidget* frmParent, bool bFieldsAsVariables = false,
                     PrintRecordset* rsExtra = nullptr, const QString& sExtraPrefix = {});

// The designer on a project (LL_PROJECT_LIST or LL_PROJECT_LABEL). Needs the print right.
void fnLLDesignLayout(ReportEngine& ll, QWidget* frmParent, const QString& sProject, int nProjectType);

// What a record window prints: its project in REPORTS/, its print table and prefix, and how.
struct PrintReportRequest
{
    QString sReport;           // "aliquote_iva.lst"
    QString sTable;            // "tblAliquoteIVA"
    QString sPrefix;           // "ALQ"
    bool bAsVariables = false; // a card: the row as variables
    QString sOrderBy;          // a column of the table, or empty for table order
    QString sExtraTable;       // a second table published as variables (the document header)
    QString sExtraPrefix;
    bool bLabels = false; // a label project
};

// The print sequence of a record window, after it filled the print tables: forget the definitions,
// publish the header (INT) and the table, then the designer (bDesigner) or the job into the preview.
// Always 0; failures have been shown by the driver.
int fnLLRunReport(ReportEngine& ll, QWidget* frmParent, const PrintReportRequest& request, bool bDesigner);
