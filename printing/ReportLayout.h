// The layout of a report project (a list or a label project) as kept in the JSON files of REPORTS/:
// page set-up, bands, items, formats, fonts and alignment. Plain data: the renderer lays it out, the
// designer edits it, and load()/save() are the only code that knows the file format.
//
// File format (all lengths in millimetres, origin top left):
// {
//   "format": "tavendo4-report", "version": 1,
//   "type": "list" | "label", "title": "...",
//   "page": {"width": 210, "height": 297, "landscape": false,
//            "margins": {"left": 15, "top": 15, "right": 15, "bottom": 15}},
//   "rowsPerPage": 0,                      list: 0 = as many rows as fit
//   "bands": [{"kind": "pageHeader" | "columnHeader" | "row" | "tableFooter" | "pageFooter",
//              "height": 20, "items": [...]}],
//   "label": {"width": 70, "height": 37, "columns": 3, "rows": 8,
//             "columnGap": 0, "rowGap": 0},  label: the grid starts at the page margins
//   "items": [...]                          label: the items of one label
// }
// An item: {"kind": "text" | "variable" | "field" | "line" | "rectangle" | "picture" | "pageNumber",
//   "x", "y", "width", "height",           relative to its band (list) or its label
//   "text": "...",                          text: the text; pageNumber: a pattern with {page} and {pages};
//                                           variable/field: an optional pattern with {value}
//                                           (nothing shows when the value is empty)
//   "name": "ART_Codice",                   variable/field: the published name; picture: a file name,
//                                           relative to the project's folder
//   "format": "text" | "number" | "euro" | "date" | "yesNo", "decimals": 2,
//   "maxDecimals": 3,                       optional: up to 3 decimals when the value has them,
//                                           without trailing zeros beyond "decimals"
//   "font": {"family": "DejaVu Sans", "size": 9, "bold": false, "italic": false, "underline": false},
//   "align": "left" | "center" | "right", "valign": "top" | "center" | "bottom", "wrap": false,
//   "color": "#000000", "fill": "" (none) | "#rrggbb", "pen": 0.2}
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

// Project types, numbered as the engine's callers pass them.
enum class ProjectType { Label = 1, List = 2 };

enum class BandKind { PageHeader, ColumnHeader, Row, TableFooter, PageFooter };

enum class ItemKind { Text, Variable, Field, Line, Rectangle, Picture, PageNumber };

// How a value shows: plain text, a number with decimals, a euro amount, a date dd/MM/yyyy, "Si"/"No".
enum class ValueFormat { Text, Number, Euro, Date, YesNo };

struct ReportFont
{
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont&) const = default;
};

struct ReportItem
{
    ItemKind kind = ItemKind::Text;
    QRectF rect; // mm, relative to the band or the label
    QString text;
    QString name;
    ValueFormat format = ValueFormat::Text;
    int decimals = 2;
    int maxDecimals = 0; // more than decimals: up to this many when the value has them
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor fill;           // invalid: no fill
    double penWidth = 0.2; // mm, lines and rectangles

    bool operator==(const ReportItem&) const = default;
};

struct ReportBand
{
    BandKind kind = BandKind::Row;
    double height = 0; // mm
    std::vector<ReportItem> items;

    bool operator==(const ReportBand&) const = default;
};

struct PageSetup
{
    QSizeF size{210, 297}; // mm, portrait size; landscape swaps it
    bool landscape = false;
    QMarginsF margins{15, 15, 15, 15};

    QSizeF orientedSize() const { return landscape ? size.transposed() : size; }
    // The printable area inside the margins, in page millimetres.
    QRectF contentRect() const;
    bool operator==(const PageSetup&) const = default;
};

struct LabelSetup
{
    QSizeF size{70, 37}; // mm, one label
    int columns = 3;
    int rows = 8;
    double columnGap = 0;
    double rowGap = 0;

    bool operator==(const LabelSetup&) const = default;
};

class ReportLayout
{
public:
    ProjectType type = ProjectType::List;
    QString title;
    PageSetup page;
    int rowsPerPage = 0;                // list: 0 = as many rows as the page holds
    std::vector<ReportBand> bands;      // list
    LabelSetup label;                   // label
    std::vector<ReportItem> labelItems; // label

    // Reads a project file; nullopt with *error set when it cannot be read or is no project. The error
    // is an Italian phrase for the user, without the file's path (the caller names the file).
    static std::optional<ReportLayout> load(const QString& path, QString* error = nullptr);
    static std::optional<ReportLayout> fromJson(const QJsonObject& json, QString* error = nullptr);
    // Writes the project file atomically; *error as load()'s.
    bool save(const QString& path, QString* error = nullptr) const;
    QJsonObject toJson() const;

    // The band of that kind, or nullptr.
    const ReportBand* band(BandKind kind) const;
    ReportBand& ensureBand(BandKind kind);

    // List: rows of the table on one page (rowsPerPage, else what fits between the bands; 0 without
    // a row band). Label: labels on one page.
    int itemsPerTable() const;
    int itemsPerPage() const;
    // Label: the rectangle of label n (0-based) on its page, in page millimetres.
    QRectF labelRect(int index) const;

    // Every published name the layout refers to (variables and fields), in order of appearance.
    QStringList referencedNames() const;

    bool operator==(const ReportLayout&) const = default;
};

// A count taken from a length ratio: its whole part, 0 below 1 or for NaN, at most INT_MAX.
int saturatedCount(double n);

// Names of the enumerations in the file, both ways (nullopt for an unknown name).
QString bandKindName(BandKind kind);
std::optional<BandKind> bandKindFromName(const QString& name);
// The name the user sees for a band kind ("Intestazione pagina").
QString bandKindCaption(BandKind kind);
QString itemKindName(ItemKind kind);
std::optional<ItemKind> itemKindFromName(const QString& name);
QString valueFormatName(ValueFormat format);
std::optional<ValueFormat> valueFormatFromName(const QString& name);
