// Draws the page model with QPainter: onto a printer, a PDF file or any paint device (the preview).
#pragma once

#include "ReportPage.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;

class ReportPainter
{
public:
    // One page into the painter's device, millimetres scaled to the device's resolution.
    static void paintPage(QPainter& painter, const ReportPage& page, double dotsPerMm);
    // Every page onto a paged device (printer or PDF writer) that has begun painting with painter.
    static bool paintAll(QPainter& painter, QPagedPaintDevice& device, const PageModel& model);
    // The whole model as a PDF file. False when the file cannot be written.
    static bool exportPdf(const PageModel& model, const QString& path);
    // The whole model on a printer (also a printer set to PDF output).
    static bool print(const PageModel& model, QPrinter& printer);
};
