#include "CodeTableDescriptor.h"

#include "LanguageKeys.h"

namespace {

CodeTableDescriptor plain(const char* window, const char* tool, QStringView section, const char* table,
                          const char* key, const char* help, const char* report, const char* prefix)
{
    CodeTableDescriptor d;
    d.window = QLatin1String(window);
    d.tool = QLatin1String(tool);
    d.section = section.toString();
    d.table = QLatin1String(table);
    d.keyField = QLatin1String(key);
    d.helpPage = QLatin1String(help);
    d.report = QLatin1String(report);
    d.printTable = QLatin1String(table);
    d.printPrefix = QLatin1String(prefix);
    return d;
}

// The third value: its field and box, then its label's language key, grid caption and print column.
CodeTableDescriptor withThird(CodeTableDescriptor d, const char* field, const char* box, const char* label,
                              const char* caption, const char* printColumn, int maxLength, const char* tag,
                              bool numeric)
{
    d.thirdField = QLatin1String(field);
    d.thirdBox = QLatin1String(box);
    d.thirdLabel = QLatin1String(label);
    d.thirdCaption = QLatin1String(caption);
    d.thirdPrintColumn = QLatin1String(printColumn);
    d.thirdMaxLength = maxLength;
    d.thirdTag = QLatin1String(tag);
    d.thirdNumeric = numeric;
    d.thirdRequired = !numeric;
    return d;
}

std::vector<CodeTableDescriptor> build()
{
    std::vector<CodeTableDescriptor> all;
    CodeTableDescriptor vat =
        withThird(plain("frmAliquoteIVA", "mnuARAliquoteIVA", Lng::AliquoteIva::Section, "tblAliquoteIVA",
                        "IDAliquota", "aliquote_iva.html", "aliquote_iva.lst", "ALQ"),
                  "dAliquota", "txtAliquota", "Aliquota", "Aliquota", "Aliquota", 2, "Integer", true);
    vat.maxRows = 4; // a document has four VAT slots
    all.push_back(vat);
    all.push_back(withThird(plain("frmUnitaDiMisura", "mnuARUnitaDiMisura", Lng::UnitaDiMisura::Section,
                                  "tblUnitaDiMisura", "IDUnitaDiMisura", "unita_di_misura.html",
                                  "unita_di_misura.lst", "UMS"),
                            "sAbbreviazione", "txtAbbreviazione", "Abbreviazione", "Abbreviazione",
                            "Abbreviazione", 0, "Serial", false));
    all.push_back(withThird(plain("frmSconti", "mnuARSconti", Lng::Sconti::Section, "tblSconti", "IDSconto",
                                  "sconti.html", "sconti.lst", "SCO"),
                            "dSconto", "txtSconto", "Sconto", "Sconto", "Sconto", 2, "Integer", true));
    CodeTableDescriptor groups =
        plain("frmGruppiArticoli", "mnuARGruppiArticoli", Lng::GruppiArticoli::Section, "tblGruppiArticoli",
              "IDGruppo", "gruppi.html", "gruppi.lst", "GRP");
    groups.notesTag = QStringLiteral("Standard");
    all.push_back(groups);
    all.push_back(plain("frmClassiArticoli", "mnuARClassiArticoli", Lng::ClassiArticoli::Section,
                        "tblClassiArticoli", "IDClasse", "classi.html", "classi.lst", "CLA"));
    all.push_back(plain("frmAspetti", "mnuARAspetti", Lng::Aspetti::Section, "tblAspetti", "IDAspetto",
                        "aspetti.html", "aspetti.lst", "ASP"));
    all.push_back(plain("frmPagamenti", "mnuARPagamenti", Lng::Pagamenti::Section, "tblPagamenti",
                        "IDPagamento", "pagamenti.html", "pagamenti.lst", "PAG"));
    CodeTableDescriptor titles =
        plain("frmTitoliAnagrafici", "mnuARTitoliAnagrafici", Lng::TitoliAnagrafici::Section,
              "tblTitoliAnagrafici", "IDTitolo", "titoli_anagrafici.html", "titoli_anagrafici.lst", "TIT");
    titles.wideDescription = true;
    all.push_back(titles);
    return all;
}

} // namespace

const std::vector<CodeTableDescriptor>& codeTables()
{
    static const std::vector<CodeTableDescriptor> all = build();
    return all;
}

const CodeTableDescriptor* codeTable(const QString& window)
{
    for (const CodeTableDescriptor& d : codeTables())
        if (d.window == window) return &d;
    return nullptr;
}
