// The report engine: named variables and fields with type codes, list and label jobs laid out from a
// project of REPORTS/ into a page model, a progress box with abort, a print-options dialog, the preview,
// printing, PDF export, and the door to the designer.
//
// The members keep a one-to-one mapping to the engine interface the print routines were written for:
//   LlDefineVariableStart    defineVariableStart()      LlPrintGetItemsPerTable  printGetItemsPerTable()
//   LlDefineFieldStart       defineFieldStart()         LlPrintGetItemsPerPage   printGetItemsPerPage()
//   LlDefineVariableExt      defineVariableExt()        LlPrint                  print()
//   LlDefineFieldExt         defineFieldExt()           LlPrintFields            printFields()
//   LlDefineLayout           defineLayout()             LlPrintFieldsEnd         printFieldsEnd()
//   LlPrintWithBoxStart      printWithBoxStart()        LlPrintSetBoxText        printSetBoxText()
//   LlPrintSetOption         printSetOption()           LlPrintGetOption         printGetOption()
//   LlPrintOptionsDialog     printOptionsDialog()       LlPreviewSetTempPath     previewSetTempPath()
//   LlPrintEnd               printEnd()                 LlPreviewDisplay         previewDisplay()
//   LlPreviewDeleteFiles     previewDeleteFiles()
// Results: 0 success, LL_WRN_REPEAT_DATA (-998) the page is full, LL_ERR_USER_ABORTED (-99) the user
// aborted, other negative values errors (errorText() describes the last one).
#pragma once

#include "ReportLayout.h"
#include "ReportPage.h"
#include "ReportValue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class PrintProgressBox;
class QPrinter;
class QWidget;

inline constexpr int LL_PROJECT_LABEL = 1;
inline constexpr int LL_PROJECT_LIST = 2;
inline constexpr int LL_PRINT_NORMAL = 0; // destination: the printer
inline constexpr int LL_PRINT_PREVIEW = 512;
inline constexpr int LL_PRINT_FILE = 1024; // destination: a PDF file (setExportPath)
inline constexpr int LL_WRN_REPEAT_DATA = -998;
inline constexpr int LL_ERR_USER_ABORTED = -99;
inline constexpr int LL_ERR_BAD_JOB = -1;
inline constexpr int LL_ERR_TASK_ACTIVE = -2;
inline constexpr int LL_ERR_BAD_PROJECT = -10;
inline constexpr int LL_ERR_BAD_PATH = -11;
inline constexpr int LL_ERR_NO_PRINTER = -12;
inline constexpr int LL_ERR_PRINT_FAILED = -13;
inline constexpr int LL_ERR_NO_DESIGNER = -14;
inline constexpr int LL_OPTION_COPIES = 0;
inline constexpr int LL_OPTION_FIRSTPAGE = 1;
inline constexpr int LL_OPTION_LASTPAGE = 6;
inline constexpr int LL_COPIES_HIDE = -32768;
inline constexpr int LL_NO_LAST_PAGE = 32767;

class ReportEngine : public QObject
{
    Q_OBJECT
public:
    // The designer, registered by whoever provides one: it edits the project at projectPath and may
    // offer the names the engine holds. Returns its own result, which callers do not use.
    using Designer = std::function<int(QWidget* parent, const QString& title, ProjectType type,
                                       const QString& projectPath, const ReportEngine& engine)>;
    static void setDesigner(Designer designer);

    explicit ReportEngine(QObject* parent = nullptr);
    ~ReportEngine() override;

    // Definitions.
    void defineVariableStart();
    void defineFieldStart();
    int defineVariableExt(const QString& name, const QString& content, int type);
    int defineFieldExt(const QString& name, const QString& content, int type);
    std::optional<ReportValue> variable(const QString& name) const;
    std::optional<ReportValue> field(const QString& name) const;
    QStringList variableNames() const;
    QStringList fieldNames() const;

    int defineLayout(QWidget* parent, const QString& title, int projectType, const QString& projectPath);

    // A job.
    int printWithBoxStart(int projectType, const QString& projectPath, int destination, int boxType,
                          QWidget* parent, const QString& boxTitle);
    int printGetItemsPerTable() const;
    int printGetItemsPerPage() const;
    int print();
    int printFields();
    int printFieldsEnd();
    int printSetBoxText(const QString& text, int percent);
    int printSetOption(int option, int value);
    int printGetOption(int option) const;
    int printOptionsDialog(QWidget* parent, const QString& text);
    int previewSetTempPath(const QString& path);
    int printEnd(int flags);
    int previewDisplay(const QString& projectPath, const QString& previewPath, QWidget* parent);
    int previewDeleteFiles(const QString& projectPath, const QString& previewPath);

    // The file a job with destination LL_PRINT_FILE writes at its end.
    void setExportPath(const QString& path) { m_exportPath = path; }
    // What the last job laid out (kept until previewDeleteFiles or the next job).
    const PageModel& pages() const { return m_model; }
    bool jobActive() const { return m_active; }
    // The box of the running job (nullptr outside a job), and its abort as the user's click does it.
    PrintProgressBox* progressBox() const;
    void abort();
    QString errorText() const { return m_error; }

signals:
    // A page was started (1-based), for whoever follows the job.
    void pageStarted(int page);

private:
    int fail(int code, const QString& text);
    bool aborted() const;
    void startPage();
    void closePage();
    double placeBand(const ReportBand& band, double top, const QHash<QString, ReportValue>& fields);
    void placeItems(const std::vector<ReportItem>& items, const QPointF& origin,
                    const QHash<QString, ReportValue>& fields);
    QString itemText(const ReportItem& item, const QHash<QString, ReportValue>& fields) const;
    double bandHeight(BandKind kind) const;
    int finishOutput();

    QHash<QString, ReportValue> m_variables;
    QHash<QString, ReportValue> m_fields;
    QStringList m_variableOrder;
    QStringList m_fieldOrder;

    bool m_active = false;
    int m_destination = LL_PRINT_PREVIEW;
    QString m_projectPath;
    ReportLayout m_layout;
    PageModel m_model;
    QHash<int, int> m_options;
    QPointer<PrintProgressBox> m_box;
    qint64 m_lastEvents = 0;
    bool m_pageOpen = false;
    double m_cursor = 0;      // list: next free position on the page, mm
    double m_tableBottom = 0; // list: where the page footer begins
    int m_labelIndex = 0;
    QString m_exportPath;
    QString m_error;
};

// The engine the main window holds, shared by every window.
ReportEngine& llMain();
