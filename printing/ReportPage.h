// The page model of a finished job: pages of positioned items with their final texts. Tests inspect
// it; ReportPainter draws it on the preview, a printer or a PDF file.
#pragma once

#include "ReportLayout.h"

#include <QSizeF>
#include <QStringList>
#include <vector>

struct PageItem
{
    ItemKind kind = ItemKind::Text; // Text for every kind that shows a text
    QRectF rect;                    // mm on the page
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor fill;
    double penWidth = 0.2;
    QString picture;           // full path of a picture item
    QString pageNumberPattern; // a page number item until the job knows the page count
};

struct ReportPage
{
    QSizeF size{210, 297}; // mm
    std::vector<PageItem> items;

    // The texts of the page, top to bottom and left to right (for tests and searches).
    QStringList texts() const;
};

struct PageModel
{
    QString title;
    std::vector<ReportPage> pages;

    bool isEmpty() const { return pages.empty(); }
};
