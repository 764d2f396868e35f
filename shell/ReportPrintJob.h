// The print job of a record window: its print table in the print database and its report project,
// shown in the preview of the main report engine or opened in the designer.
#pragma once

#include "ListLabelDriver.h"
#include "RecordFormController.h"

class QWidget;

class ReportPrintJob : public RecordPrintJob
{
public:
    ReportPrintJob(PrintReportRequest request, QWidget* window);

    void setHeader() override;
    QString printTable() const override { return m_request.sTable; }
    void addRow(const PrintRow& row, bool first) override;
    void run(bool designer) override;

private:
    PrintReportRequest m_request;
    QWidget* m_window;
};
