/*
 * Turns report layouts into JSON and back, and works out how many rows or labels a page holds and
 * where each label lies. Reading goes from load() through fromJson() down to the item readers,
 * which force lengths and counts into fixed ranges, so the page arithmetic further down starts
 * from finite, bounded numbers. Unknown kinds and formats stop the reading, and the message
 * travels up through the shared error pointer. save() takes the opposite way through toJson(),
 * using the same name tables as the reader, so a name changed in a table changes both directions
 * at once.
 */
#include "ReportLayout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

namespace {
constexpr const char* kFormatTag = "tavendo4-report";
constexpr int kFormatVersion = 1;

// Searches the table in order and returns an empty string for a value it does not list; each
// enumerator that is to be saved therefore needs an entry.
template <typename E, std::size_t N>
QString nameOf(const std::array<std::pair<E, const char*>, N>& names, E value)
{
    for (const auto& [v, n] : names)
        if (v == value) return QString::fromLatin1(n);
    return {};
}

// Ignores case, so "PageHeader" and "pageheader" both match. An unknown name gives nullopt, and
// the caller decides what that means: kinds and formats are refused, alignments fall back to a
// default.
template <typename E, std::size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, const char*>, N>& names, const QString& name)
{
    for (const auto& [v, n] : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

constexpr std::array<std::pair<BandKind, const char*>, 5> kBandNames{{
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"},
    {BandKind::Row, "row"},
    {BandKind::TableFooter, "tableFooter"},
    {BandKind::PageFooter, "pageFooter"},
}};

constexpr std::array<std::pair<ItemKind, const char*>, 7> kItemNames{{
    {ItemKind::Text, "text"},
    {ItemKind::Variable, "variable"},
    {ItemKind::Field, "field"},
    {ItemKind::Line, "line"},
    {ItemKind::Rectangle, "rectangle"},
    {ItemKind::Picture, "picture"},
    {ItemKind::PageNumber, "pageNumber"},
}};

constexpr std::array<std::pair<ValueFormat, const char*>, 5> kFormatNames{{
    {ValueFormat::Text, "text"},
    {ValueFormat::Number, "number"},
    {ValueFormat::Euro, "euro"},
    {ValueFormat::Date, "date"},
    {ValueFormat::YesNo, "yesNo"},
}};

constexpr std::array<std::pair<Qt::AlignmentFlag, const char*>, 3> kHAlignNames{{
    {Qt::AlignLeft, "left"},
    {Qt::AlignHCenter, "center"},
    {Qt::AlignRight, "right"},
}};

constexpr std::array<std::pair<Qt::AlignmentFlag, const char*>, 3> kVAlignNames{{
    {Qt::AlignTop, "top"},
    {Qt::AlignVCenter, "center"},
    {Qt::AlignBottom, "bottom"},
}};

// What a read layout may hold: a hostile or damaged file must not reach the arithmetic of the pages
// with lengths or counts that no page has.
constexpr double kMaxLength = 5000; // mm
constexpr int kMaxCount = 999;
constexpr double kMaxPointSize = 500;
constexpr double kMaxPen = 100; // mm

// A length of the file: its default when missing or not finite, else within [low, high] to the
// hundredth of a millimetre (a row of 1e-300 mm would make counts that no page holds).
double lengthOf(const QJsonValue& v, double fallback, double low = 0, double high = kMaxLength)
{
    const double d = v.toDouble(fallback);
    // Clamping comes before rounding: 9000 becomes 5000, and 12.346 becomes 1234.6, then 1235,
    // then 12.35. The fallback of a value that is not finite is returned as it stands, so it must
    // itself lie within the range.
    return std::isfinite(d) ? std::round(std::clamp(d, low, high) * 100) / 100 : fallback;
}

int countOf(const QJsonValue& v, int fallback, int low)
{
    const double d = v.toDouble(fallback);
    // The clamp works on doubles because converting a double beyond the range of int is undefined.
    // The cast then drops the fraction, so 3.9 columns become 3.
    return std::isfinite(d) ? int(std::clamp(d, double(low), double(kMaxCount))) : fallback;
}

// Returns false so that a bool reader can report and leave in one statement; functions that return
// an optional call it and then return nullopt themselves. A null error pointer just drops the
// text.
bool fail(QString* error, const QString& text)
{
    if (error) *error = text;
    return false;
}

QJsonObject fontToJson(const ReportFont& f)
{
    return QJsonObject{{"family", f.family},
                       {"size", f.pointSize},
                       {"bold", f.bold},
                       {"italic", f.italic},
                       {"underline", f.underline}};
}

ReportFont fontFromJson(const QJsonObject& o)
{
    // A default font supplies the fallbacks, so a missing family or size keeps the value set in
    // ReportFont.
    ReportFont f;
    f.family = o.value("family").toString(f.family);
    // The lower bound is 1 because a font needs a point size above zero.
    f.pointSize = lengthOf(o.value("size"), f.pointSize, 1, kMaxPointSize);
    f.bold = o.value("bold").toBool();
    f.italic = o.value("italic").toBool();
    f.underline = o.value("underline").toBool();
    return f;
}

QJsonObject itemToJson(const ReportItem& it)
{
    QJsonObject o{{"kind", itemKindName(it.kind)},
                  {"x", it.rect.x()},
                  {"y", it.rect.y()},
                  {"width", it.rect.width()},
                  {"height", it.rect.height()}};
    // Fields at their default are left out where itemFromJson() restores the same value when the
    // key is missing. A new optional field needs the same default on both sides, or a saved layout
    // changes when it is read again.
    if (!it.text.isEmpty()) o["text"] = it.text;
    if (!it.name.isEmpty()) o["name"] = it.name;
    if (it.format != ValueFormat::Text) o["format"] = valueFormatName(it.format);
    o["decimals"] = it.decimals;
    // A maximum not above the decimals has no effect on the formatted number, so it is not written
    // and reads back as 0.
    if (it.maxDecimals > it.decimals) o["maxDecimals"] = it.maxDecimals;
    o["font"] = fontToJson(it.font);
    // The mask isolates the flags of one direction because the table compares whole values: left
    // and top together would match no entry.
    o["align"] = nameOf(kHAlignNames, Qt::AlignmentFlag(int(it.alignment & Qt::AlignHorizontal_Mask)));
    o["valign"] = nameOf(kVAlignNames, Qt::AlignmentFlag(int(it.alignment & Qt::AlignVertical_Mask)));
    if (it.wordWrap) o["wrap"] = true;
    o["color"] = it.color.name();
    o["fill"] = it.fill.isValid() ? it.fill.name() : QString();
    o["pen"] = it.penWidth;
    return o;
}

// Fills the item in place and may leave it half filled on failure; itemsFromJson() then drops it.
bool itemFromJson(const QJsonObject& o, ReportItem& it, QString* error)
{
    const auto kind = itemKindFromName(o.value("kind").toString());
    if (!kind)
        return fail(error,
                    QStringLiteral("tipo di elemento sconosciuto \"%1\"").arg(o.value("kind").toString()));
    it.kind = *kind;
    // Position and size may be negative down to -5000, so a line can run left or up: x 50 with
    // width -20 ends at 30.
    it.rect = QRectF(lengthOf(o.value("x"), 0, -kMaxLength), lengthOf(o.value("y"), 0, -kMaxLength),
                     lengthOf(o.value("width"), 0, -kMaxLength), lengthOf(o.value("height"), 0, -kMaxLength));
    it.text = o.value("text").toString();
    it.name = o.value("name").toString();
    // A missing format means text, but a name that is present and unknown is an error.
    const auto format = valueFormatFromName(o.value("format").toString(QStringLiteral("text")));
    if (!format)
        return fail(error, QStringLiteral("formato sconosciuto \"%1\"").arg(o.value("format").toString()));
    it.format = *format;
    // toInt() takes a number with a fraction for missing, so 2.5 gives the default 2 before the
    // clamp to 0 to 5.
    it.decimals = std::clamp(o.value("decimals").toInt(2), 0, 5);
    it.maxDecimals = std::clamp(o.value("maxDecimals").toInt(0), 0, 5);
    it.font = fontFromJson(o.value("font").toObject());
    // An unknown alignment does not refuse the file, unlike an unknown kind: it becomes left or
    // top.
    const auto h = valueOf(kHAlignNames, o.value("align").toString(QStringLiteral("left")));
    const auto v = valueOf(kVAlignNames, o.value("valign").toString(QStringLiteral("top")));
    it.alignment = Qt::Alignment(h.value_or(Qt::AlignLeft)) | v.value_or(Qt::AlignTop);
    it.wordWrap = o.value("wrap").toBool();
    const QColor color(o.value("color").toString(QStringLiteral("#000000")));
    it.color = color.isValid() ? color : QColor(Qt::black);
    // An unreadable fill stays an invalid colour, which means no fill, whereas the drawing colour
    // above falls back to black.
    it.fill = QColor(o.value("fill").toString());
    it.penWidth = lengthOf(o.value("pen"), 0.2, 0, kMaxPen);
    return true;
}

QJsonArray itemsToJson(const std::vector<ReportItem>& items)
{
    QJsonArray a;
    for (const ReportItem& it : items)
        a.append(itemToJson(it));
    return a;
}

bool itemsFromJson(const QJsonValue& v, std::vector<ReportItem>& items, QString* error)
{
    // The target is emptied first, and a missing or non-array value leaves it empty without an
    // error. Reading stops at the first bad item.
    items.clear();
    for (const QJsonValue& e : v.toArray()) {
        ReportItem it;
        if (!itemFromJson(e.toObject(), it, error)) return false;
        items.push_back(std::move(it));
    }
    return true;
}

// How many labels of one size fit in a row or column of the page, at most the wanted number.
int fitCount(double room, double size, double gap, int wanted)
{
    // Written as a negated comparison so that NaN is caught too; it also keeps a zero size with a
    // zero gap from dividing by zero.
    if (!(size > 0)) return 0;
    // n labels need only n - 1 gaps, hence the gap added to the room: 145 mm with labels of 70 and
    // a gap of 5 gives 150 / 75 = 2. The tiny addend keeps a quotient that should be whole from
    // falling just below it and losing a label.
    return std::min(wanted, saturatedCount((room + gap) / (size + gap) + 1e-9));
}

// Appends to a list shared by several calls, so a name used in two bands is kept once, at its
// first place.
void collectNames(const std::vector<ReportItem>& items, QStringList& names)
{
    for (const ReportItem& it : items)
        if ((it.kind == ItemKind::Variable || it.kind == ItemKind::Field) && !names.contains(it.name))
            names.append(it.name);
}
} // namespace

int saturatedCount(double n)
{
    if (!(n >= 1)) return 0; // also NaN
    // The limit is tested before the cast, since converting a double that int cannot hold is
    // undefined.
    return n >= double(INT_MAX) ? INT_MAX : int(n);
}

QString bandKindName(BandKind kind)
{
    return nameOf(kBandNames, kind);
}
std::optional<BandKind> bandKindFromName(const QString& name)
{
    return valueOf(kBandNames, name);
}
QString bandKindCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader:
        return QStringLiteral("Intestazione pagina");
    case BandKind::ColumnHeader:
        return QStringLiteral("Intestazione colonne");
    case BandKind::Row:
        return QStringLiteral("Righe");
    case BandKind::TableFooter:
        return QStringLiteral("Fine tabella");
    case BandKind::PageFooter:
        return QStringLiteral("Piè di pagina");
    }
    return {};
}
QString itemKindName(ItemKind kind)
{
    return nameOf(kItemNames, kind);
}
std::optional<ItemKind> itemKindFromName(const QString& name)
{
    return valueOf(kItemNames, name);
}
QString valueFormatName(ValueFormat format)
{
    return nameOf(kFormatNames, format);
}
std::optional<ValueFormat> valueFormatFromName(const QString& name)
{
    return valueOf(kFormatNames, name);
}

QRectF PageSetup::contentRect() const
{
    // Margins apply to the page as turned: 210 x 297 in landscape with margins of 15 leaves 267 x
    // 180. Margins wider than the page give a negative size, which fromJson() refuses.
    const QSizeF s = orientedSize();
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

std::optional<ReportLayout> ReportLayout::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("il file non si può leggere"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    // The parser's own description is English and means nothing to the user.
    if (parseError.error != QJsonParseError::NoError) {
        fail(error, QStringLiteral("il file è danneggiato"));
        return std::nullopt;
    }
    // A document whose root is an array gives an empty object here, which then fails the format
    // check in fromJson().
    return fromJson(doc.object(), error);
}

std::optional<ReportLayout> ReportLayout::fromJson(const QJsonObject& o, QString* error)
{
    if (o.value("format").toString() != QLatin1String(kFormatTag)) {
        fail(error, QStringLiteral("il file non è un progetto di stampa"));
        return std::nullopt;
    }
    // A missing version reads as 0 and passes; only a higher number than the one written here is
    // refused.
    if (o.value("version").toInt() > kFormatVersion) {
        fail(error, QStringLiteral("il progetto viene da una versione più recente del programma"));
        return std::nullopt;
    }
    ReportLayout l;
    const QString type = o.value("type").toString();
    if (type == QLatin1String("list"))
        l.type = ProjectType::List;
    else if (type == QLatin1String("label"))
        l.type = ProjectType::Label;
    else {
        fail(error, QStringLiteral("tipo di progetto sconosciuto \"%1\"").arg(type));
        return std::nullopt;
    }
    l.title = o.value("title").toString();
    const QJsonObject page = o.value("page").toObject();
    l.page.size = QSizeF(lengthOf(page.value("width"), 210, 1), lengthOf(page.value("height"), 297, 1));
    l.page.landscape = page.value("landscape").toBool();
    const QJsonObject m = page.value("margins").toObject();
    l.page.margins = QMarginsF(lengthOf(m.value("left"), 15), lengthOf(m.value("top"), 15),
                               lengthOf(m.value("right"), 15), lengthOf(m.value("bottom"), 15));
    // Each margin can be valid alone and still leave no room: 110 left and 110 right on a width of
    // 210 give -10.
    if (l.page.contentRect().isEmpty()) {
        fail(error, QStringLiteral("formato della pagina o margini non validi"));
        return std::nullopt;
    }
    l.rowsPerPage = countOf(o.value("rowsPerPage"), 0, 0);
    for (const QJsonValue& v : o.value("bands").toArray()) {
        const QJsonObject b = v.toObject();
        const auto kind = bandKindFromName(b.value("kind").toString());
        if (!kind) {
            fail(error, QStringLiteral("tipo di banda sconosciuto \"%1\"").arg(b.value("kind").toString()));
            return std::nullopt;
        }
        // band() returns the first match, so a second band of the same kind could never be reached
        // through it.
        if (l.band(*kind)) {
            fail(error, QStringLiteral("la banda \"%1\" compare due volte").arg(bandKindCaption(*kind)));
            return std::nullopt;
        }
        ReportBand band;
        band.kind = *kind;
        band.height = lengthOf(b.value("height"), 0);
        if (!itemsFromJson(b.value("items"), band.items, error)) return std::nullopt;
        l.bands.push_back(std::move(band));
    }
    // The label part is read for lists too, where missing keys just give the defaults; the type
    // decides only what toJson() writes.
    const QJsonObject lab = o.value("label").toObject();
    l.label.size = QSizeF(lengthOf(lab.value("width"), 70), lengthOf(lab.value("height"), 37));
    l.label.columns = countOf(lab.value("columns"), 3, 1);
    l.label.rows = countOf(lab.value("rows"), 8, 1);
    l.label.columnGap = lengthOf(lab.value("columnGap"), 0);
    l.label.rowGap = lengthOf(lab.value("rowGap"), 0);
    if (!itemsFromJson(o.value("items"), l.labelItems, error)) return std::nullopt;
    return l;
}

QJsonObject ReportLayout::toJson() const
{
    QJsonObject o{{"format", kFormatTag},
                  {"version", kFormatVersion},
                  {"type", type == ProjectType::List ? "list" : "label"},
                  {"title", title}};
    o["page"] = QJsonObject{{"width", page.size.width()},
                            {"height", page.size.height()},
                            {"landscape", page.landscape},
                            {"margins", QJsonObject{{"left", page.margins.left()},
                                                    {"top", page.margins.top()},
                                                    {"right", page.margins.right()},
                                                    {"bottom", page.margins.bottom()}}}};
    // Only the part belonging to the type is written, so bands held by a label project, or label
    // items held by a list, do not reach the file.
    if (type == ProjectType::List) {
        o["rowsPerPage"] = rowsPerPage;
        QJsonArray a;
        for (const ReportBand& b : bands)
            a.append(QJsonObject{
                {"kind", bandKindName(b.kind)}, {"height", b.height}, {"items", itemsToJson(b.items)}});
        o["bands"] = a;
    } else {
        o["label"] = QJsonObject{{"width", label.size.width()},  {"height", label.size.height()},
                                 {"columns", label.columns},     {"rows", label.rows},
                                 {"columnGap", label.columnGap}, {"rowGap", label.rowGap}};
        o["items"] = itemsToJson(labelItems);
    }
    return o;
}

bool ReportLayout::save(const QString& path, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves the old file in place. commit() also reports an earlier write error, which is why the
    // result of write() is not tested.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(error, QStringLiteral("il file non si può scrivere"));
    f.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    if (!f.commit()) return fail(error, QStringLiteral("il file non si può scrivere"));
    return true;
}

// The pointer leads into the bands vector and is valid only until bands are added or removed.
const ReportBand* ReportLayout::band(BandKind kind) const
{
    for (const ReportBand& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

ReportBand& ReportLayout::ensureBand(BandKind kind)
{
    for (ReportBand& b : bands)
        if (b.kind == kind) return b;
    // A new band starts with height 0 and no items. Adding it may move the others, so references
    // from earlier calls must not be used afterwards.
    bands.push_back(ReportBand{kind, 0, {}});
    return bands.back();
}

int ReportLayout::itemsPerTable() const
{
    const ReportBand* row = band(BandKind::Row);
    if (type != ProjectType::List || !row || row->height <= 0) return 0;
    // With a content height of 267, bands of 20, 8 and 10 leave 229; rows of 6 mm then give 38.17,
    // so 38 fit. A rowsPerPage of 30 lowers that to 30, while 50 stays at 38. The height of the
    // table footer is not subtracted.
    double room = page.contentRect().height();
    for (BandKind k : {BandKind::PageHeader, BandKind::ColumnHeader, BandKind::PageFooter})
        if (const ReportBand* b = band(k)) room -= b->height;
    const int fit = saturatedCount(room / row->height + 1e-9);
    return rowsPerPage > 0 ? std::min(rowsPerPage, fit) : fit;
}

int ReportLayout::itemsPerPage() const
{
    if (type != ProjectType::Label) return 0;
    const QRectF area = page.contentRect();
    // The product is formed in 64 bits because two int counts can exceed int when multiplied.
    const qint64 n = qint64(fitCount(area.width(), label.size.width(), label.columnGap, label.columns)) *
                     fitCount(area.height(), label.size.height(), label.rowGap, label.rows);
    return int(std::min<qint64>(n, INT_MAX));
}

QRectF ReportLayout::labelRect(int index) const
{
    const QRectF area = page.contentRect();
    // At least one column and one label per page, so the divisions and remainders below never meet
    // a zero.
    const int columns =
        std::max(1, fitCount(area.width(), label.size.width(), label.columnGap, label.columns));
    const int perPage = std::max(1, itemsPerPage());
    // Labels fill row by row, and the index starts again on each page. With the default set-up 2
    // columns and 7 rows fit, so index 17 becomes 3: column 1, row 1, at x 15 + 70 = 85 and y 15 +
    // 37 = 52.
    const int n = index % perPage;
    return QRectF(area.left() + (n % columns) * (label.size.width() + label.columnGap),
                  area.top() + (n / columns) * (label.size.height() + label.rowGap), label.size.width(),
                  label.size.height());
}

QStringList ReportLayout::referencedNames() const
{
    QStringList names;
    for (const ReportBand& b : bands)
        collectNames(b.items, names);
    collectNames(labelItems, names);
    return names;
}
