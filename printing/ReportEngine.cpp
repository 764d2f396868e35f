/*
 * Lays out list and label jobs into a page model held in memory, then sends it to a printer, a PDF
 * file or the preview. A caller defines variables and fields, opens a job with printWithBoxStart,
 * and places content from the values current at each call. In a list, print opens a page and
 * printFields places one row or answers LL_WRN_REPEAT_DATA; in a label job, each successful print
 * places one label. printFieldsEnd adds the table footer, and printEnd closes the last page,
 * resolves page numbers and produces the output. The model outlives the job, which lets
 * previewDisplay run after printEnd.
 */
#include "ReportEngine.h"

#include "Config.h"
#include "PrintOptionsDialog.h"
#include "PrintProgressBox.h"
#include "PromptService.h"
#include "ReportPainter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>

namespace {
// The hook lives inside a function so that it is constructed at first use, and a registration made
// during static initialisation of another source file already finds it.
ReportEngine::Designer& designerHook()
{
    static ReportEngine::Designer hook;
    return hook;
}

// How often a long job lets the progress box react to the user, in milliseconds.
constexpr qint64 kEventSliceMs = 50;
// Slack in millimetres for comparing summed heights. Without it a row that fits exactly could be
// refused, because in floating point 0.1 + 0.2 comes out slightly above 0.3.
constexpr double kEpsilon = 1e-6;

// The hash holds the values and the list keeps the order of first definition. Defining A, B and
// then A again replaces A's value but leaves the order A, B, with no duplicate. An empty name is
// refused without setting an error text.
int define(QHash<QString, ReportValue>& values, QStringList& order, const QString& name,
           const QString& content, int type)
{
    if (name.isEmpty()) return LL_ERR_BAD_JOB;
    if (!values.contains(name)) order.append(name);
    values.insert(name, ReportValue{content, type});
    return 0;
}

// A printer for the preview: the default one, or PDF output where no printer is installed.
void preparePrinter(QPrinter& printer)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) printer.setOutputFormat(QPrinter::PdfFormat);
}
} // namespace

// Replaces the designer registered before, for every engine, since the hook is shared. An empty
// function leaves none, and defineLayout then reports that the designer is missing.
void ReportEngine::setDesigner(Designer designer)
{
    designerHook() = std::move(designer);
}

ReportEngine::ReportEngine(QObject* parent) : QObject(parent) {}

// m_box is a QPointer, so it reads null if the box was already destroyed elsewhere, and the delete
// then does nothing.
ReportEngine::~ReportEngine()
{
    delete m_box;
}

ReportEngine& llMain()
{
    static ReportEngine engine;
    return engine;
}

// Stores the text for errorText() and hands the code back, so a caller can fail in one return
// statement. User aborts do not pass through here and leave the last text as it was.
int ReportEngine::fail(int code, const QString& text)
{
    m_error = text;
    return code;
}

// Hash and order list must be emptied together: define() appends a name when the hash lacks it, so
// a list left filled would show the name twice.
void ReportEngine::defineVariableStart()
{
    m_variables.clear();
    m_variableOrder.clear();
}

void ReportEngine::defineFieldStart()
{
    m_fields.clear();
    m_fieldOrder.clear();
}

int ReportEngine::defineVariableExt(const QString& name, const QString& content, int type)
{
    return define(m_variables, m_variableOrder, name, content, type);
}

int ReportEngine::defineFieldExt(const QString& name, const QString& content, int type)
{
    return define(m_fields, m_fieldOrder, name, content, type);
}

// An undefined name gives nullopt, which keeps it distinct from a variable defined with empty
// content.
std::optional<ReportValue> ReportEngine::variable(const QString& name) const
{
    const auto it = m_variables.constFind(name);
    return it == m_variables.cend() ? std::nullopt : std::optional<ReportValue>(*it);
}

std::optional<ReportValue> ReportEngine::field(const QString& name) const
{
    const auto it = m_fields.constFind(name);
    return it == m_fields.cend() ? std::nullopt : std::optional<ReportValue>(*it);
}

QStringList ReportEngine::variableNames() const
{
    return m_variableOrder;
}

QStringList ReportEngine::fieldNames() const
{
    return m_fieldOrder;
}

// A missing designer is reported to the user here as well as through the result, so the caller
// need not show a message of its own. Any projectType other than LL_PROJECT_LABEL opens as a list.
int ReportEngine::defineLayout(QWidget* parent, const QString& title, int projectType,
                               const QString& projectPath)
{
    if (!designerHook()) {
        const int r = fail(LL_ERR_NO_DESIGNER, QStringLiteral("Il designer dei report non è disponibile."));
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, QString::fromLatin1(kProgramTitle), m_error,
                         parent);
        return r;
    }
    const ProjectType type = projectType == LL_PROJECT_LABEL ? ProjectType::Label : ProjectType::List;
    return designerHook()(parent, title, type, projectPath, *this);
}

int ReportEngine::printWithBoxStart(int projectType, const QString& projectPath, int destination, int,
                                    QWidget* parent, const QString& boxTitle)
{
    if (m_active) return fail(LL_ERR_TASK_ACTIVE, QStringLiteral("Un'altra stampa è in corso."));
    QString error;
    auto layout = ReportLayout::load(projectPath, &error);
    if (!layout)
        return fail(
            LL_ERR_BAD_PROJECT,
            QStringLiteral("Impossibile aprire il progetto di stampa %1: %2.").arg(projectPath, error));
    // The comparison relies on the numeric values of ProjectType matching LL_PROJECT_LABEL and
    // LL_PROJECT_LIST; renumbering either side would make valid projects fail here.
    if (int(layout->type) != projectType)
        return fail(LL_ERR_BAD_PROJECT,
                    QStringLiteral("Il progetto %1 non è del tipo richiesto.").arg(projectPath));
    if (destination == LL_PRINT_NORMAL && QPrinterInfo::availablePrinters().isEmpty())
        return fail(LL_ERR_NO_PRINTER, QStringLiteral("Nessuna stampante installata."));
    // The job state is replaced from here on, after the checks that can refuse the job. A refused
    // start therefore leaves the pages of the previous job available to the preview.
    m_layout = std::move(*layout);
    m_projectPath = projectPath;
    m_destination = destination;
    m_model = PageModel{};
    m_model.title = m_layout.title.isEmpty() ? QFileInfo(projectPath).completeBaseName() : m_layout.title;
    // Options go back to their defaults with each job, so printSetOption has to be called after
    // the start; values set earlier are lost.
    m_options = {{LL_OPTION_COPIES, 1}, {LL_OPTION_FIRSTPAGE, 1}, {LL_OPTION_LASTPAGE, LL_NO_LAST_PAGE}};
    m_pageOpen = false;
    m_labelIndex = 0;
    m_error.clear();
    // printEnd hides the box without deleting it, so the one from the previous job is released
    // here.
    delete m_box;
    m_box = new PrintProgressBox(parent, boxTitle);
    m_box->show();
    // Zero makes the first printSetBoxText call process events at once, without waiting for a time
    // slice to pass.
    m_lastEvents = 0;
    m_active = true;
    return 0;
}

int ReportEngine::printGetItemsPerTable() const
{
    return m_layout.itemsPerTable();
}

int ReportEngine::printGetItemsPerPage() const
{
    return m_layout.itemsPerPage();
}

PrintProgressBox* ReportEngine::progressBox() const
{
    return m_box;
}

// Clicks the real button, so an abort from code takes the same path as one by the user. A disabled
// button means no abort.
void ReportEngine::abort()
{
    if (m_box && m_box->cancelButton()->isEnabled()) m_box->cancelButton()->click();
}

bool ReportEngine::aborted() const
{
    return m_box && m_box->isAborted();
}

// A band the layout lacks counts as 0 mm, so the height sums need no special case.
double ReportEngine::bandHeight(BandKind kind) const
{
    const ReportBand* b = m_layout.band(kind);
    return b ? b->height : 0.0;
}

void ReportEngine::startPage()
{
    // The old page must be closed before the new one is added, because placeItems writes to the
    // last page of the model and the old footer would otherwise land on the new page.
    closePage();
    ReportPage page;
    page.size = m_layout.page.orientedSize();
    m_model.pages.push_back(std::move(page));
    m_pageOpen = true;
    const QRectF content = m_layout.page.contentRect();
    m_cursor = content.top();
    // The footer's space is reserved in advance. With content ending at 287 mm and a 12 mm footer,
    // rows may reach down to 275 mm.
    m_tableBottom = content.bottom() - bandHeight(BandKind::PageFooter);
    if (m_layout.type == ProjectType::List) {
        for (BandKind k : {BandKind::PageHeader, BandKind::ColumnHeader})
            if (const ReportBand* b = m_layout.band(k)) m_cursor = placeBand(*b, m_cursor, m_fields);
    }
    emit pageStarted(int(m_model.pages.size()));
}

// Does nothing when no page is open, which covers the first startPage and a printEnd without
// pages. The footer sits at m_tableBottom however few rows there are, and shows the field values
// defined at the moment of closing.
void ReportEngine::closePage()
{
    if (!m_pageOpen) return;
    if (m_layout.type == ProjectType::List)
        if (const ReportBand* b = m_layout.band(BandKind::PageFooter)) placeBand(*b, m_tableBottom, m_fields);
    m_pageOpen = false;
}

double ReportEngine::placeBand(const ReportBand& band, double top, const QHash<QString, ReportValue>& fields)
{
    placeItems(band.items, QPointF(m_layout.page.contentRect().left(), top), fields);
    return top + band.height;
}

// Needs at least one page in the model. Item rectangles are relative to their band or label: an
// item at (5, 2) with origin (10, 40) lands at (15, 42). Texts are resolved now, so redefining a
// field later does not alter items already placed.
void ReportEngine::placeItems(const std::vector<ReportItem>& items, const QPointF& origin,
                              const QHash<QString, ReportValue>& fields)
{
    ReportPage& page = m_model.pages.back();
    for (const ReportItem& it : items) {
        PageItem p;
        p.kind = it.kind;
        p.rect = it.rect.translated(origin);
        p.font = it.font;
        p.alignment = it.alignment;
        p.wordWrap = it.wordWrap;
        p.color = it.color;
        p.fill = it.fill;
        p.penWidth = it.penWidth;
        switch (it.kind) {
        case ItemKind::Picture:
            // A relative picture name is resolved against the project file's folder, not the
            // working directory.
            p.picture = QFileInfo(it.name).isAbsolute()
                            ? it.name
                            : QFileInfo(m_projectPath).absoluteDir().filePath(it.name);
            break;
        case ItemKind::PageNumber:
            p.kind = ItemKind::Text;
            // The total of pages is unknown during layout, so the pattern is stored and printEnd
            // turns it into text.
            p.pageNumberPattern = it.text.isEmpty() ? QStringLiteral("{page}") : it.text;
            break;
        case ItemKind::Line:
        case ItemKind::Rectangle:
            break;
        default:
            p.kind = ItemKind::Text;
            p.text = itemText(it, fields);
            break;
        }
        page.items.push_back(std::move(p));
    }
}

QString ReportEngine::itemText(const ReportItem& item, const QHash<QString, ReportValue>& fields) const
{
    // Fixed text is returned untouched, so a "{value}" written in it is printed literally.
    if (item.kind == ItemKind::Text) return item.text;
    const QHash<QString, ReportValue>& source = item.kind == ItemKind::Field ? fields : m_variables;
    const QString value =
        formatReportValue(source.value(item.name), item.format, item.decimals, item.maxDecimals);
    // A pattern ("P. IVA {value}") shows nothing when its value is empty, so no bare label is printed.
    if (item.text.contains(QLatin1String("{value}")))
        return value.isEmpty() ? QString() : QString(item.text).replace(QLatin1String("{value}"), value);
    return value;
}

// In a list each call starts a new page, so it is called at the beginning and again whenever
// printFields reports a full page.
int ReportEngine::print()
{
    if (!m_active) return fail(LL_ERR_BAD_JOB, QStringLiteral("Nessuna stampa in corso."));
    if (aborted()) return LL_ERR_USER_ABORTED;
    if (m_layout.type == ProjectType::List) {
        startPage();
        return 0;
    }
    const int perPage = m_layout.itemsPerPage();
    // Besides reporting a label too big for the page, this keeps the modulo below from dividing by
    // zero.
    if (perPage < 1) return fail(LL_ERR_BAD_PROJECT, QStringLiteral("L'etichetta non entra nella pagina."));
    // m_labelIndex runs on through the whole job. With 24 labels per page, labels 0, 24 and 48
    // each open a page.
    if (m_labelIndex % perPage == 0) startPage();
    placeItems(m_layout.labelItems, m_layout.labelRect(m_labelIndex).topLeft(), m_fields);
    ++m_labelIndex;
    return 0;
}

// Never opens a page itself: on LL_WRN_REPEAT_DATA the row was not placed, and the caller must
// call print() and then repeat the same row.
int ReportEngine::printFields()
{
    if (!m_active || m_layout.type != ProjectType::List)
        return fail(LL_ERR_BAD_JOB, QStringLiteral("Nessuna stampa di elenco in corso."));
    if (aborted()) return LL_ERR_USER_ABORTED;
    if (!m_pageOpen) return LL_WRN_REPEAT_DATA;
    const ReportBand* row = m_layout.band(BandKind::Row);
    if (!row) return 0;
    const double top = m_layout.page.contentRect().top() + bandHeight(BandKind::PageHeader) +
                       bandHeight(BandKind::ColumnHeader);
    const bool firstOnPage = m_cursor <= top + kEpsilon;
    const int perPage = m_layout.itemsPerTable();
    // Rows on the page are derived from the space used, not from a counter: 30 mm filled by 10 mm
    // rows gives 3. The added 0.5 keeps a quotient such as 2.9999 from being cut to 2.
    const int onPage = row->height > 0 ? saturatedCount((m_cursor - top) / row->height + 0.5) : 0;
    // A page is full when the next row would cross the footer or when the layout's own row limit
    // is reached. From 30 mm to a table bottom at 60 mm, three 10 mm rows fit; the fourth would
    // end at 70.
    const bool full = m_cursor + row->height > m_tableBottom + kEpsilon || (perPage > 0 && onPage >= perPage);
    // A row taller than an empty page still goes on it, or the job would ask for pages forever.
    if (full && !firstOnPage) return LL_WRN_REPEAT_DATA;
    m_cursor = placeBand(*row, m_cursor, m_fields);
    return 0;
}

int ReportEngine::printFieldsEnd()
{
    if (!m_active || m_layout.type != ProjectType::List)
        return fail(LL_ERR_BAD_JOB, QStringLiteral("Nessuna stampa di elenco in corso."));
    if (aborted()) return LL_ERR_USER_ABORTED;
    if (!m_pageOpen) startPage();
    const ReportBand* footer = m_layout.band(BandKind::TableFooter);
    if (!footer) return 0;
    const double top = m_layout.page.contentRect().top() + bandHeight(BandKind::PageHeader) +
                       bandHeight(BandKind::ColumnHeader);
    // Unlike printFields, this opens the new page itself, so the caller just calls again without
    // print(). On that call the cursor stands at the top, and the footer is placed even if it is
    // too tall, which prevents an endless repeat.
    if (m_cursor + footer->height > m_tableBottom + kEpsilon && m_cursor > top + kEpsilon) {
        startPage();
        return LL_WRN_REPEAT_DATA;
    }
    m_cursor = placeBand(*footer, m_cursor, m_fields);
    return 0;
}

int ReportEngine::printSetBoxText(const QString& text, int percent)
{
    if (!m_active) return fail(LL_ERR_BAD_JOB, QStringLiteral("Nessuna stampa in corso."));
    if (m_box) m_box->setProgress(text, percent);
    // The box must see the user's "Annulla" while the job runs on this thread.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Processing events can run other handlers in the middle of the job; m_active makes a second
    // printWithBoxStart on this engine fail meanwhile. The abort is read afterwards, so a click
    // handled here is reported by this same call.
    if (now - m_lastEvents >= kEventSliceMs) {
        m_lastEvents = now;
        QCoreApplication::processEvents();
    }
    return aborted() ? LL_ERR_USER_ABORTED : 0;
}

int ReportEngine::printSetOption(int option, int value)
{
    m_options.insert(option, value);
    return 0;
}

int ReportEngine::printGetOption(int option) const
{
    return m_options.value(option, 0);
}

int ReportEngine::printOptionsDialog(QWidget* parent, const QString& text)
{
    if (!m_active) return fail(LL_ERR_BAD_JOB, QStringLiteral("Nessuna stampa in corso."));
    const int copies = printGetOption(LL_OPTION_COPIES);
    // LL_COPIES_HIDE is passed on as 0 copies, and the option keeps its marker afterwards.
    // Cancelling changes no option and leaves the job active, so printEnd is still needed.
    PrintOptionsDialog dialog(parent, text, copies == LL_COPIES_HIDE ? 0 : copies);
    if (prompt().execDialog(&dialog) != QDialog::Accepted) return LL_ERR_USER_ABORTED;
    m_options.insert(LL_OPTION_FIRSTPAGE, dialog.firstPage());
    m_options.insert(LL_OPTION_LASTPAGE, dialog.lastPage());
    if (copies != LL_COPIES_HIDE) m_options.insert(LL_OPTION_COPIES, dialog.copies());
    return 0;
}

int ReportEngine::previewSetTempPath(const QString& path)
{
    // The preview keeps its pages in memory; a given folder must still be usable.
    if (path.isEmpty()) return 0;
    const QFileInfo info(path);
    return info.isDir() && info.isWritable()
               ? 0
               : fail(LL_ERR_BAD_PATH, QStringLiteral("Percorso non valido: %1").arg(path));
}

int ReportEngine::printEnd(int)
{
    if (!m_active) return fail(LL_ERR_BAD_JOB, QStringLiteral("Nessuna stampa in corso."));
    // Must come before the page numbers are filled in, because the footer placed here often
    // carries them.
    closePage();
    const QString total = QString::number(m_model.pages.size());
    for (std::size_t i = 0; i < m_model.pages.size(); ++i)
        for (PageItem& p : m_model.pages[i].items)
            if (!p.pageNumberPattern.isEmpty())
                p.text = QString(p.pageNumberPattern)
                             .replace(QLatin1String("{page}"), QString::number(i + 1))
                             .replace(QLatin1String("{pages}"), total);
    const bool wasAborted = aborted();
    // The job ends before any output is attempted, so a failed print or export does not block the
    // next job. After an abort nothing is output and the result is still 0.
    m_active = false;
    if (m_box) m_box->hide();
    if (wasAborted) return 0;
    return finishOutput();
}

// A preview destination falls through with success, since its pages are shown later by
// previewDisplay.
int ReportEngine::finishOutput()
{
    if (m_destination == LL_PRINT_FILE) {
        if (!ReportPainter::exportPdf(m_model, m_exportPath))
            return fail(LL_ERR_PRINT_FAILED, QStringLiteral("Impossibile scrivere %1").arg(m_exportPath));
    } else if (m_destination == LL_PRINT_NORMAL) {
        QPrinter printer(QPrinter::HighResolution);
        // Raises unusable counts to one copy, including the negative LL_COPIES_HIDE marker.
        printer.setCopyCount(std::max(1, printGetOption(LL_OPTION_COPIES)));
        if (!ReportPainter::print(m_model, printer))
            return fail(LL_ERR_PRINT_FAILED, QStringLiteral("Stampa non riuscita."));
    }
    return 0;
}

int ReportEngine::previewDisplay(const QString&, const QString&, QWidget* parent)
{
    if (m_model.isEmpty()) return 0;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(m_model.title);
    // The dialog asks for painting again whenever its settings change, and each time the pages are
    // drawn anew from m_model. Using the dialog as context ends the connection with it.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [this](QPrinter* target) { ReportPainter::print(m_model, *target); });
    // The button is added to the toolbar found inside Qt's own dialog; if none is found, the
    // preview opens without PDF export.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("actPdf"));
        pdf->setToolTip(QStringLiteral("Esporta in PDF"));
        connect(pdf, &QAction::triggered, &dialog, [this, &dialog] {
            FileDialogRequest request;
            request.parent = &dialog;
            request.title = QStringLiteral("Esporta in PDF");
            request.filter = QStringLiteral("Documento PDF (*.pdf)");
            request.mustExist = false;
            request.defaultSuffix = QStringLiteral("pdf");
            // The report's name is proposed, in the user's documents.
            QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (folder.isEmpty()) folder = QDir::homePath();
            QString name = m_model.title;
            // A slash in the title would be read as a folder: "Offerta 12/A" is proposed as
            // "Offerta 12-A.pdf".
            name.replace(QLatin1Char('/'), QLatin1Char('-'));
            request.directory = QDir(folder).filePath(name + QStringLiteral(".pdf"));
            QString file = prompt().saveFileName(request);
            if (!file.isEmpty() && !file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                file += QStringLiteral(".pdf");
            if (!file.isEmpty() && !ReportPainter::exportPdf(m_model, file))
                prompt().message(MsgIcon::Critical, MsgButtons::Ok, QString::fromLatin1(kProgramTitle),
                                 QStringLiteral("Impossibile scrivere %1").arg(file), &dialog);
        });
    }
    prompt().execDialog(&dialog);
    return 0;
}

int ReportEngine::previewDeleteFiles(const QString&, const QString&)
{
    // The preview writes no files; the pages stay readable until the next job.
    return 0;
}
