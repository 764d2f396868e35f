/*
 * Draws finished pages through QPainter, with the same item code for the screen, a printer and a
 * PDF. exportPdf() and print() prepare their device, begin the painter and hand over to
 * paintAll(), which derives the scale and calls paintPage() for each page. Page size and
 * resolution must be set before painting begins, because the scale is taken from the device once
 * for the whole job.
 */
#include "ReportPainter.h"

#include "EngineFiles.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace {
QFont qtFont(const ReportFont& f)
{
    QFont font(f.family);
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

QPageLayout pageLayout(const ReportPage& page)
{
    const QPageSize size(page.size, QPageSize::Millimeter);
    // The margins are zero because item rectangles are measured from the edge of the page.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QRectF scaled(const QRectF& mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}
} // namespace

void ReportPainter::paintPage(QPainter& painter, const ReportPage& page, double k)
{
    painter.save();
    for (const PageItem& it : page.items) {
        const QRectF r = scaled(it.rect, k);
        QPen pen(it.color);
        // Qt draws a pen of width 0 as a hairline one pixel wide, so a line without a width still
        // shows; a rectangle without one gets no outline.
        pen.setWidthF(std::max(0.0, it.penWidth) * k);
        switch (it.kind) {
        case ItemKind::Line:
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ItemKind::Rectangle:
            painter.setPen(it.penWidth > 0 ? pen : QPen(Qt::NoPen));
            painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            break;
        case ItemKind::Picture: {
            // Only a regular file: reading a pipe or a device would hang the job. Never the archive in use
            // (or a companion of it), whose locks a descriptor of our own would end when it closes.
            if (!QFileInfo(it.picture).isFile() || fnIsOpenEngineFile(it.picture)) break;
            const QImage image(it.picture);
            if (!image.isNull()) {
                // The picture keeps its proportions and sits at the top left: 400 x 200 pixels in
                // a square of 30 become 30 x 15.
                QSizeF fit = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), fit), image);
            }
            break;
        }
        default:
            // The kinds without a case of their own are drawn as text, with the fill first so that
            // it lies beneath.
            if (it.fill.isValid()) painter.fillRect(r, it.fill);
            if (it.text.isEmpty()) break;
            painter.setPen(it.color);
            // Point sizes are physical: the device's resolution turns them into pixels.
            QFont font = qtFont(it.font);
            painter.setFont(font);
            int flags = int(it.alignment);
            if (it.wordWrap) flags |= Qt::TextWordWrap;
            painter.drawText(r, flags, it.text);
            break;
        }
    }
    painter.restore();
}

bool ReportPainter::paintAll(QPainter& painter, QPagedPaintDevice& device, const PageModel& model)
{
    // An inch is 25.4 mm, so 300 dots per inch give about 11.81 dots per millimetre.
    const double k = device.logicalDpiX() / 25.4;
    for (std::size_t i = 0; i < model.pages.size(); ++i) {
        // Every page of a job has the project's size, set on the device before painting began.
        if (i > 0 && !device.newPage()) return false;
        paintPage(painter, model.pages[i], k);
    }
    return true;
}

bool ReportPainter::exportPdf(const PageModel& model, const QString& path)
{
    QPdfWriter writer(path);
    if (!model.pages.empty()) writer.setPageLayout(pageLayout(model.pages.front()));
    writer.setResolution(300);
    writer.setTitle(model.title);
    writer.setCreator(QStringLiteral("Tavendo4"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const bool ok = paintAll(painter, writer, model);
    // end() stands first so that it runs even when a page failed.
    return painter.end() && ok;
}

bool ReportPainter::print(const PageModel& model, QPrinter& printer)
{
    if (!model.pages.empty()) printer.setPageLayout(pageLayout(model.pages.front()));
    // Puts the origin at the corner of the paper instead of the printable area, matching the page
    // coordinates of the items.
    printer.setFullPage(true);
    printer.setDocName(model.title);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const bool ok = paintAll(painter, printer, model);
    return painter.end() && ok;
}
