// Writes docs pictures: the first page of a list as it previews, and the designer on that list.
#include "DesignerCanvas.h"
#include "ListLabelDriver.h"
#include "PrintDatabase.h"
#include "PrintFixture.h"
#include "ProgramFolder.h"
#include "ReportDesigner.h"
#include "ReportPainter.h"
#include "ScriptedPrompt.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <cstdio>

// Returns 0 only when both pictures were written, and 1 when the list printed no page or a picture
// could not be saved.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TestProgramFolder home;
    ScriptedPrompt prompt;
    grantPrintRight();
    makeCompanyArchive();
    // A shop as a user would see it, not the placeholders of the tests.
    sqlExec(Archive::archive(),
            QStringLiteral("UPDATE tblAnagraficaDitta SET sNome = '', sIndirizzo = ?, sCitta = ?, sCap = ?, "
                           "sProvincia = ?, sTelefono = ?, sEMail = ?, sPartitaIVA = ?, sCodiceFiscale = ?"),
            {QStringLiteral("Via Garibaldi 12"), QStringLiteral("Modena"), QStringLiteral("41121"),
             QStringLiteral("MO"), QStringLiteral("059 123456"), QStringLiteral("info@ferramentarossi.it"),
             QStringLiteral("01234567890"), QStringLiteral("01234567890")});
    home.installResources();
    fnPrintSetHeader(true, PrintHeaderParams{}, 1);
    const QList<QVariantList> rates{{0, 1, "Aliquota ordinaria", 22.0},
                                    {1, 2, "Aliquota ridotta", 10.0},
                                    {2, 3, "Aliquota ridotta beni di prima necessità", 4.0},
                                    {3, 4, "Esente art. 10", 0.0}};
    for (int i = 0; i < rates.size(); ++i)
        fnPrintAddAliquoteIVA(i == 0, rates[i]);
    // The run shows its preview in a dialog. Rejecting it from the script lets fnLLRunReport
    // return with nobody at the screen, and the finished pages stay in ll.
    prompt.dialogs.push_back([](QDialog*) { return int(QDialog::Rejected); });
    ReportEngine ll;
    PrintReportRequest request{"aliquote_iva.lst", "tblAliquoteIVA", "ALQ", false, {}, {}, {}, false};
    fnLLRunReport(ll, nullptr, request, false);
    // front() below needs at least one page, so an empty run has to stop here.
    if (ll.pages().isEmpty()) {
        std::fprintf(stderr, "the list printed no page\n");
        return 1;
    }
    const ReportPage& page = ll.pages().pages.front();
    // Pixels per millimetre: 4 × 25.4 is 101.6 dpi, so an A4 page of 210 × 297 mm becomes an image
    // of 840 × 1188 pixels.
    const double k = 4.0; // about 100 dpi
    QImage image(int(page.size.width() * k), int(page.size.height() * k), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        ReportPainter::paintPage(p, page, k);
    }
    bool ok = image.save(out + QStringLiteral("/list-preview.png"));

    // The designer gets the same engine that has just printed this list.
    ReportDesigner designer(nullptr, QStringLiteral("Designer"), ProjectType::List,
                            programPath(QStringLiteral("REPORTS/aliquote_iva.lst")), ll);
    designer.resize(1440, 860);
    designer.show();
    // sections() gives the index of a band within the layout, which is what the first number of an
    // item reference needs.
    const int rowBand = designer.editor()->sections().value(2);
    designer.editor()->setSelection({{rowBand, 2}});
    // Pending show, layout and paint events have to run before grab() takes the window as it
    // stands.
    QApplication::processEvents();
    // save() stands left of && so that the second picture is written even if the first one failed,
    // while ok still remembers that failure.
    ok = designer.grab().save(out + QStringLiteral("/designer.png")) && ok;
    return ok ? 0 : 1;
}
