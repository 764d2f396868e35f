/*
 * Forwards each step of a record window's print to the print database functions and the report
 * engine, using the request given at construction.
 */
#include "ReportPrintJob.h"

#include "PrintDatabase.h"

ReportPrintJob::ReportPrintJob(PrintReportRequest request, QWidget* window)
    : m_request(std::move(request)), m_window(window)
{
}

void ReportPrintJob::setHeader()
{
    fnPrintSetHeader(true, PrintHeaderParams{}, 1);
}

void ReportPrintJob::addRow(const PrintRow& row, bool first)
{
    fnPrintAddRow(row, first);
}

void ReportPrintJob::run(bool designer)
{
    fnLLRunReport(llMain(), m_window, m_request, designer);
}
