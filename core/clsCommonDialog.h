// The open, save and printer dialogs as one object with properties, as the windows use them;
// every dialog runs through the prompt service.
#pragma once

#include <QString>

class QWidget;

// A dialog failure or, with CancelError set, a cancelled dialog.
struct CommonDialogError
{
    int number = 0;
    QString source;
    QString description;
};

class clsCommonDialog
{
public:
    static constexpr int cdlCancel = 32755;
    static constexpr int cdlNoPrinter = 484;

    // The flags the program sets.
    enum Flag {
        cdlOFNOverwritePrompt = 0x2,
        cdlOFNHideReadOnly = 0x4,
        cdlOFNPathMustExist = 0x800,
        cdlOFNFileMustExist = 0x1000,
    };

    QWidget* Parent = nullptr;
    bool CancelError = false;
    QString Filter;      // "File JPEG (*.jpg)|*.jpg|Tutti (*.*)|*.*"
    int FilterIndex = 1; // 1-based; the first entry is the one offered
    int Flags = 0;
    QString InitDir;
    QString FileName;  // in: proposed name; out: the chosen path
    QString FileTitle; // out: the chosen name without its folder
    QString DialogTitle;
    QString DefaultExt; // added to a saved name that has no extension

    // Copies and pages of the printer dialog; never below 0, pages kept within Min..Max.
    int Copies() const { return m_copies; }
    void setCopies(int v) { m_copies = qMaxZero(v); }
    int FromPage() const { return m_fromPage; }
    void setFromPage(int v);
    int ToPage() const { return m_toPage; }
    void setToPage(int v);
    int Min() const { return m_min; }
    void setMin(int v);
    int Max() const { return m_max; }
    void setMax(int v);

    // True when the user chose; false when cancelled (CommonDialogError 32755 instead with CancelError).
    bool ShowOpen();
    bool ShowSave();
    // The printer dialog on the program's printer; its choice becomes the program's printer.
    // Without any printer installed: CommonDialogError 484.
    bool ShowPrinter();

    // "desc|pattern|desc|pattern" as a Qt file-dialog filter ("desc (pattern);;...").
    static QString qtFilter(const QString& sFilter);

private:
    bool chosen(const QString& path, const char* source);
    static int qMaxZero(int v) { return v < 0 ? 0 : v; }

    int m_copies = 1;
    int m_fromPage = 0;
    int m_toPage = 0;
    int m_min = 0;
    int m_max = 0;
};
