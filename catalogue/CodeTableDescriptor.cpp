/*
 * Builds the descriptors of the code tables once, on the first call of codeTables, and finds one
 * by its window name. plain fills in what every table has, withThird adds a value column to such a
 * descriptor, and build adjusts single members before it copies the descriptor into the list. A
 * change made after push_back would not reach the list. Callers share the one static vector, so
 * pointers into it stay valid while the program runs.
 */
#include "CodeTableDescriptor.h"

#include "LanguageKeys.h"

namespace {

CodeTableDescriptor plain(const char* window, const char* tool, QStringView section, CodeTable code,
                          const char* help, const char* report, const char* prefix)
{
    // The table and key names come from codeTableKeys, so they are not written a second time among
    // the texts below.
    const CodeTableKeys& keys = codeTableKeys(code);
    CodeTableDescriptor d;
    d.code = code;
    d.window = QLatin1String(window);
    d.tool = QLatin1String(tool);
    d.section = section.toString();
    d.table = keys.table;
    d.keyField = keys.keyField;
    d.helpPage = QLatin1String(help);
    d.report = QLatin1String(report);
    d.printTable = keys.table;
    d.printPrefix = QLatin1String(prefix);
    return d;
}

// The third value, the table's own: its box, then its label's language key, grid caption and print
// column.
CodeTableDescriptor withThird(CodeTableDescriptor d, const char* box, const char* label, const char* caption,
                              const char* printColumn, int maxLength, const char* tag, bool numeric)
{
    // This reads d.code, so the descriptor has to come from plain first. A field name set here is
    // also what makes hasThird true.
    d.thirdField = codeTableKeys(d.code).valueField;
    d.thirdBox = QLatin1String(box);
    d.thirdLabel = QLatin1String(label);
    d.thirdCaption = QLatin1String(caption);
    d.thirdPrintColumn = QLatin1String(printColumn);
    d.thirdMaxLength = maxLength;
    d.thirdTag = QLatin1String(tag);
    d.thirdNumeric = numeric;
    // Only a text value is required: an empty abbreviation is refused, while an empty percentage
    // is let through.
    d.thirdRequired = !numeric;
    return d;
}

std::vector<CodeTableDescriptor> build()
{
    std::vector<CodeTableDescriptor> all;
    CodeTableDescriptor vat =
        withThird(plain("frmAliquoteIVA", "mnuARAliquoteIVA", Lng::AliquoteIva::Section,
                        CodeTable::AliquoteIVA, "aliquote_iva.html", "aliquote_iva.lst", "ALQ"),
                  "txtAliquota", "Aliquota", "Aliquota", "Aliquota", 2, "Integer", true);
    vat.maxRows = 4; // a document has four VAT slots
    all.push_back(vat);
    // The length 0 leaves the limit to the field's width, unlike the two digits given for the
    // rates.
    all.push_back(
        withThird(plain("frmUnitaDiMisura", "mnuARUnitaDiMisura", Lng::UnitaDiMisura::Section,
                        CodeTable::UnitaDiMisura, "unita_di_misura.html", "unita_di_misura.lst", "UMS"),
                  "txtAbbreviazione", "Abbreviazione", "Abbreviazione", "Abbreviazione", 0, "Serial", false));
    all.push_back(withThird(plain("frmSconti", "mnuARSconti", Lng::Sconti::Section, CodeTable::Sconti,
                                  "sconti.html", "sconti.lst", "SCO"),
                            "txtSconto", "Sconto", "Sconto", "Sconto", 2, "Integer", true));
    CodeTableDescriptor groups =
        plain("frmGruppiArticoli", "mnuARGruppiArticoli", Lng::GruppiArticoli::Section,
              CodeTable::GruppiArticoli, "gruppi.html", "gruppi.lst", "GRP");
    groups.notesTag = QStringLiteral("Standard");
    all.push_back(groups);
    all.push_back(plain("frmClassiArticoli", "mnuARClassiArticoli", Lng::ClassiArticoli::Section,
                        CodeTable::ClassiArticoli, "classi.html", "classi.lst", "CLA"));
    all.push_back(plain("frmAspetti", "mnuARAspetti", Lng::Aspetti::Section, CodeTable::Aspetti,
                        "aspetti.html", "aspetti.lst", "ASP"));
    all.push_back(plain("frmPagamenti", "mnuARPagamenti", Lng::Pagamenti::Section, CodeTable::Pagamenti,
                        "pagamenti.html", "pagamenti.lst", "PAG"));
    CodeTableDescriptor titles =
        plain("frmTitoliAnagrafici", "mnuARTitoliAnagrafici", Lng::TitoliAnagrafici::Section,
              CodeTable::TitoliAnagrafici, "titoli_anagrafici.html", "titoli_anagrafici.lst", "TIT");
    titles.wideDescription = true;
    all.push_back(titles);
    return all;
}

} // namespace

const std::vector<CodeTableDescriptor>& codeTables()
{
    // Built on first use; C++ runs this initialisation only once, even when several threads get
    // here together.
    static const std::vector<CodeTableDescriptor> all = build();
    return all;
}

const CodeTableDescriptor* codeTable(const QString& window)
{
    // The name has to match exactly, upper and lower case included. The pointer leads into the
    // static list, so the caller must not delete it.
    for (const CodeTableDescriptor& d : codeTables())
        if (d.window == window) return &d;
    return nullptr;
}
