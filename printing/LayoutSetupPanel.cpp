/*
 * Shows the page setup, and below it the bands of a list or the grid of a label, and writes
 * changes to the editor. A changed page or label box calls an apply method, which gathers the
 * values of its group; band heights and the row count go to the editor directly. The editor
 * answers an edit with changed(), and refresh() writes the stored values back into the boxes.
 * m_refreshing breaks this circle: while the code itself fills boxes, the handlers return at once.
 */
#include "LayoutSetupPanel.h"

#include "DesignerWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Sizes are in millimetres with the short side first; landscape is a separate flag of the page.
struct Paper
{
    const char* name;
    double width;
    double height;
};
// The position here is also the index in the combo box, where the entry after the last paper
// stands for a custom size.
constexpr Paper kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420}, {"Lettera", 215.9, 279.4}};

QSpinBox* newCountBox(const QString& objectName, int minimum)
{
    auto* box = new QSpinBox;
    box->setObjectName(objectName);
    box->setRange(minimum, 999);
    // Without keyboard tracking the value is reported once typing is finished, so entering 12
    // makes one undo step, not one for 1 and another for 12.
    box->setKeyboardTracking(false);
    return box;
}

bool same(double a, double b)
{
    // The tolerance is half a tenth of a millimetre: 210.04 still counts as 210, 210.1 does not.
    return qAbs(a - b) < 0.05;
}
} // namespace

LayoutSetupPanel::LayoutSetupPanel(LayoutEditor* editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    const bool list = editor->layout().type == ProjectType::List;
    auto* page = new QGroupBox(QStringLiteral("Pagina"));
    auto* pageForm = new QFormLayout(page);
    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("cboFormatoPagina"));
    for (const Paper& p : kPapers)
        m_paper->addItem(QString::fromLatin1(p.name));
    m_paper->addItem(QStringLiteral("Personalizzato"));
    m_pageWidth = newMillimetreBox(QStringLiteral("spnLarghezzaPagina"));
    m_pageHeight = newMillimetreBox(QStringLiteral("spnAltezzaPagina"));
    m_landscape = new QCheckBox(QStringLiteral("Orizzontale"));
    m_landscape->setObjectName(QStringLiteral("chkOrizzontale"));
    pageForm->addRow(QStringLiteral("Formato"), m_paper);
    pageForm->addRow(QStringLiteral("Larghezza"), m_pageWidth);
    pageForm->addRow(QStringLiteral("Altezza"), m_pageHeight);
    pageForm->addRow(QString(), m_landscape);
    const QString marginNames[4] = {QStringLiteral("Margine sinistro"), QStringLiteral("Margine superiore"),
                                    QStringLiteral("Margine destro"), QStringLiteral("Margine inferiore")};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = newMillimetreBox(QStringLiteral("spnMargine%1").arg(i), 100);
        pageForm->addRow(marginNames[i], m_margins[i]);
        connect(m_margins[i], &QDoubleSpinBox::valueChanged, this, &LayoutSetupPanel::applyPage);
    }
    // activated fires when the user picks an entry and not on setCurrentIndex(), so refresh() can
    // select one without coming back here. The custom entry leaves the size alone.
    connect(m_paper, &QComboBox::activated, this, [this](int index) {
        if (index >= int(std::size(kPapers))) return;
        // Width and height go in together. Without the guard, going from A4 to A5 would first
        // apply a page of 148 x 297 and then one of 148 x 210, in two undo steps.
        m_refreshing = true;
        m_pageWidth->setValue(kPapers[index].width);
        m_pageHeight->setValue(kPapers[index].height);
        m_refreshing = false;
        applyPage();
    });
    for (QDoubleSpinBox* box : {m_pageWidth, m_pageHeight})
        connect(box, &QDoubleSpinBox::valueChanged, this, &LayoutSetupPanel::applyPage);
    connect(m_landscape, &QCheckBox::toggled, this, &LayoutSetupPanel::applyPage);

    auto* column = new QVBoxLayout(this);
    column->addWidget(page);
    if (list) {
        auto* bands = new QGroupBox(QStringLiteral("Bande"));
        auto* bandForm = new QFormLayout(bands);
        for (BandKind kind : {BandKind::PageHeader, BandKind::ColumnHeader, BandKind::Row,
                              BandKind::TableFooter, BandKind::PageFooter}) {
            auto* box = newMillimetreBox(QStringLiteral("spnBanda_") + bandKindName(kind), 400);
            bandForm->addRow(bandKindCaption(kind), box);
            m_bands.emplace_back(kind, box);
            // kind is captured by value, as the box outlives the loop pass that made it. The
            // comparison with the stored height keeps a difference below 0.05 mm from making a
            // step.
            connect(box, &QDoubleSpinBox::valueChanged, this, [this, kind](double value) {
                if (m_refreshing) return;
                const ReportBand* band = m_editor->layout().band(kind);
                if (!band || !same(band->height, value)) m_editor->setBandHeight(kind, value);
            });
        }
        m_rowsPerPage = newCountBox(QStringLiteral("spnRighePerPagina"), 0);
        // The text replaces the minimum, 0, which stands for no fixed number of rows.
        m_rowsPerPage->setSpecialValueText(QStringLiteral("quante ne entrano"));
        bandForm->addRow(QStringLiteral("Righe per pagina"), m_rowsPerPage);
        connect(m_rowsPerPage, &QSpinBox::valueChanged, this, [this](int rows) {
            if (!m_refreshing) m_editor->setRowsPerPage(rows);
        });
        column->addWidget(bands);
    } else {
        auto* label = new QGroupBox(QStringLiteral("Etichetta"));
        auto* labelForm = new QFormLayout(label);
        m_labelWidth = newMillimetreBox(QStringLiteral("spnLarghezzaEtichetta"), 500);
        m_labelHeight = newMillimetreBox(QStringLiteral("spnAltezzaEtichetta"), 500);
        m_columns = newCountBox(QStringLiteral("spnColonne"), 1);
        m_rows = newCountBox(QStringLiteral("spnRighe"), 1);
        m_columnGap = newMillimetreBox(QStringLiteral("spnSpazioColonne"), 100);
        m_rowGap = newMillimetreBox(QStringLiteral("spnSpazioRighe"), 100);
        labelForm->addRow(QStringLiteral("Larghezza"), m_labelWidth);
        labelForm->addRow(QStringLiteral("Altezza"), m_labelHeight);
        labelForm->addRow(QStringLiteral("Colonne"), m_columns);
        labelForm->addRow(QStringLiteral("Righe"), m_rows);
        labelForm->addRow(QStringLiteral("Spazio tra colonne"), m_columnGap);
        labelForm->addRow(QStringLiteral("Spazio tra righe"), m_rowGap);
        for (QDoubleSpinBox* box : {m_labelWidth, m_labelHeight, m_columnGap, m_rowGap})
            connect(box, &QDoubleSpinBox::valueChanged, this, &LayoutSetupPanel::applyLabel);
        for (QSpinBox* box : {m_columns, m_rows})
            connect(box, &QSpinBox::valueChanged, this, &LayoutSetupPanel::applyLabel);
        column->addWidget(label);
    }
    column->addStretch();
    // Undo, redo and edits made elsewhere reach the boxes through this signal; the direct call
    // fills them the first time.
    connect(editor, &LayoutEditor::changed, this, &LayoutSetupPanel::refresh);
    refresh();
}

void LayoutSetupPanel::refresh()
{
    const ReportLayout& l = m_editor->layout();
    m_refreshing = true;
    // One past the table is the custom entry, which stays selected when no paper matches.
    int paper = int(std::size(kPapers));
    for (int i = 0; i < int(std::size(kPapers)); ++i)
        if (same(kPapers[i].width, l.page.size.width()) && same(kPapers[i].height, l.page.size.height()))
            paper = i;
    m_paper->setCurrentIndex(paper);
    m_pageWidth->setValue(l.page.size.width());
    m_pageHeight->setValue(l.page.size.height());
    m_landscape->setChecked(l.page.landscape);
    const double margins[4] = {l.page.margins.left(), l.page.margins.top(), l.page.margins.right(),
                               l.page.margins.bottom()};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    for (const auto& [kind, box] : m_bands) {
        const ReportBand* band = l.band(kind);
        // A band the layout lacks shows 0; giving it a height adds it.
        box->setValue(band ? band->height : 0);
    }
    // The constructor builds the controls of one layout type, so the pointers of the other type
    // have to be null here.
    if (m_rowsPerPage) m_rowsPerPage->setValue(l.rowsPerPage);
    if (m_labelWidth) {
        m_labelWidth->setValue(l.label.size.width());
        m_labelHeight->setValue(l.label.size.height());
        m_columns->setValue(l.label.columns);
        m_rows->setValue(l.label.rows);
        m_columnGap->setValue(l.label.columnGap);
        m_rowGap->setValue(l.label.rowGap);
    }
    m_refreshing = false;
}

void LayoutSetupPanel::applyPage()
{
    if (m_refreshing) return;
    const PageSetup& old = m_editor->layout().page;
    // Starts from defaults, so a field added to PageSetup has to be filled here too, or the next
    // change of a margin would reset it. old refers into the editor's live layout and is read
    // before setPage() replaces that.
    PageSetup p;
    p.size = QSizeF(keptValue(m_pageWidth, old.size.width()), keptValue(m_pageHeight, old.size.height()));
    p.landscape = m_landscape->isChecked();
    p.margins = QMarginsF(
        keptValue(m_margins[0], old.margins.left()), keptValue(m_margins[1], old.margins.top()),
        keptValue(m_margins[2], old.margins.right()), keptValue(m_margins[3], old.margins.bottom()));
    m_editor->setPage(p);
    // A refused page (no room inside the margins) shows the old values again.
    refresh();
}

void LayoutSetupPanel::applyLabel()
{
    if (m_refreshing) return;
    const LabelSetup& old = m_editor->layout().label;
    LabelSetup l;
    l.size = QSizeF(keptValue(m_labelWidth, old.size.width()), keptValue(m_labelHeight, old.size.height()));
    l.columns = m_columns->value();
    l.rows = m_rows->value();
    l.columnGap = keptValue(m_columnGap, old.columnGap);
    l.rowGap = keptValue(m_rowGap, old.rowGap);
    m_editor->setLabel(l);
    // Needed when the editor refuses the label or finds nothing changed: no changed() comes then,
    // and the boxes could keep values the layout does not have.
    refresh();
}
