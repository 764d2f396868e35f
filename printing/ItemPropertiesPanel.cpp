/*
 * Shows the properties of the one selected item and writes the user's changes back to the
 * LayoutEditor. refresh copies the item into the controls whenever the editor reports a change or
 * a new selection; apply reads all the controls into a copy of the item and passes it to setItem.
 * Since filling the controls sends the same signals as the user does, m_refreshing keeps apply out
 * while refresh runs. Values that a control can only show rounded or replaced are kept as they
 * were unless the user changed them.
 */
#include "ItemPropertiesPanel.h"

#include "DesignerWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace {
// Each entry carries its enum value as item data, and choose and apply work with that data. The
// order of the entries can therefore change without changing what is stored.
QComboBox* newChoice(const QString& objectName, const std::vector<std::pair<QString, int>>& choices)
{
    auto* box = new QComboBox;
    box->setObjectName(objectName);
    for (const auto& [text, value] : choices)
        box->addItem(text, value);
    return box;
}

// findData gives -1 for a value that is not in the list; the first entry is shown then instead of
// an empty box.
void choose(QComboBox* box, int value)
{
    box->setCurrentIndex(std::max(0, box->findData(value)));
}
} // namespace

ItemPropertiesPanel::ItemPropertiesPanel(LayoutEditor* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    m_kind = newChoice(QStringLiteral("cboKind"),
                       {{QStringLiteral("Testo"), int(ItemKind::Text)},
                        {QStringLiteral("Variabile"), int(ItemKind::Variable)},
                        {QStringLiteral("Campo"), int(ItemKind::Field)},
                        {QStringLiteral("Linea"), int(ItemKind::Line)},
                        {QStringLiteral("Rettangolo"), int(ItemKind::Rectangle)},
                        {QStringLiteral("Immagine"), int(ItemKind::Picture)},
                        {QStringLiteral("Numero di pagina"), int(ItemKind::PageNumber)}});
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("txtTesto"));
    m_text->setToolTip(
        QStringLiteral("Testo fisso; per variabili e campi un modello con {value}; per il numero di pagina "
                       "{page} e {pages}"));
    m_name = new QComboBox;
    m_name->setObjectName(QStringLiteral("cboNome"));
    m_name->setEditable(true);
    // A typed name goes to the item but is not added to the list of names.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_format = newChoice(QStringLiteral("cboFormato"), {{QStringLiteral("Testo"), int(ValueFormat::Text)},
                                                        {QStringLiteral("Numero"), int(ValueFormat::Number)},
                                                        {QStringLiteral("Euro"), int(ValueFormat::Euro)},
                                                        {QStringLiteral("Data"), int(ValueFormat::Date)},
                                                        {QStringLiteral("Sì/No"), int(ValueFormat::YesNo)}});
    m_decimals = new QSpinBox;
    m_decimals->setObjectName(QStringLiteral("spnDecimali"));
    m_decimals->setRange(0, 5);
    m_maxDecimals = new QSpinBox;
    m_maxDecimals->setObjectName(QStringLiteral("spnDecimaliMassimi"));
    m_maxDecimals->setRange(0, 5);
    m_maxDecimals->setToolTip(
        QStringLiteral("Decimali in più mostrati quando il valore li ha, senza zeri finali"));
    m_family = new QFontComboBox;
    m_family->setObjectName(QStringLiteral("cboCarattere"));
    m_size = new QDoubleSpinBox;
    m_size->setObjectName(QStringLiteral("spnDimensione"));
    m_size->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_size->setRange(4, 96);
    m_size->setDecimals(1);
    m_size->setSuffix(QStringLiteral(" pt"));
    // valueChanged waits until typing ends, so typing 12 does not first apply a size of 1 or a
    // half-typed number.
    m_size->setKeyboardTracking(false);
    m_bold = new QCheckBox(QStringLiteral("Grassetto"));
    m_bold->setObjectName(QStringLiteral("chkGrassetto"));
    m_italic = new QCheckBox(QStringLiteral("Corsivo"));
    m_italic->setObjectName(QStringLiteral("chkCorsivo"));
    m_underline = new QCheckBox(QStringLiteral("Sottolineato"));
    m_underline->setObjectName(QStringLiteral("chkSottolineato"));
    m_align =
        newChoice(QStringLiteral("cboAllineamento"), {{QStringLiteral("A sinistra"), int(Qt::AlignLeft)},
                                                      {QStringLiteral("Al centro"), int(Qt::AlignHCenter)},
                                                      {QStringLiteral("A destra"), int(Qt::AlignRight)}});
    m_valign = newChoice(QStringLiteral("cboAllineamentoVerticale"),
                         {{QStringLiteral("In alto"), int(Qt::AlignTop)},
                          {QStringLiteral("Al centro"), int(Qt::AlignVCenter)},
                          {QStringLiteral("In basso"), int(Qt::AlignBottom)}});
    m_wrap = new QCheckBox(QStringLiteral("A capo automatico"));
    m_wrap->setObjectName(QStringLiteral("chkACapo"));
    m_x = newMillimetreBox(QStringLiteral("spnX"));
    m_y = newMillimetreBox(QStringLiteral("spnY"));
    m_width = newMillimetreBox(QStringLiteral("spnLarghezza"));
    m_height = newMillimetreBox(QStringLiteral("spnAltezza"));

    auto* style = new QHBoxLayout;
    style->addWidget(m_bold);
    style->addWidget(m_italic);
    style->addWidget(m_underline);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Tipo"), m_kind);
    form->addRow(QStringLiteral("Testo"), m_text);
    form->addRow(QStringLiteral("Nome"), m_name);
    form->addRow(QStringLiteral("Formato"), m_format);
    form->addRow(QStringLiteral("Decimali"), m_decimals);
    form->addRow(QStringLiteral("Fino a decimali"), m_maxDecimals);
    form->addRow(QStringLiteral("Carattere"), m_family);
    form->addRow(QStringLiteral("Dimensione"), m_size);
    form->addRow(QString(), style);
    form->addRow(QStringLiteral("Allineamento"), m_align);
    form->addRow(QStringLiteral("Verticale"), m_valign);
    form->addRow(QString(), m_wrap);
    form->addRow(QStringLiteral("Sinistra"), m_x);
    form->addRow(QStringLiteral("Alto"), m_y);
    form->addRow(QStringLiteral("Larghezza"), m_width);
    form->addRow(QStringLiteral("Altezza"), m_height);

    // activated comes only from the user's choice, while the font, number and check box signals
    // below also come when refresh sets a new value; those are the ones m_refreshing has to stop.
    for (QComboBox* box : {m_kind, m_format, m_align, m_valign})
        connect(box, &QComboBox::activated, this, &ItemPropertiesPanel::apply);
    connect(m_name, &QComboBox::activated, this, &ItemPropertiesPanel::apply);
    // The name can be picked from the list or typed, and each way has its own signal. Typed text
    // is applied on Enter or when the box loses focus, not at each key.
    connect(m_name->lineEdit(), &QLineEdit::editingFinished, this, &ItemPropertiesPanel::apply);
    connect(m_text, &QLineEdit::editingFinished, this, &ItemPropertiesPanel::apply);
    connect(m_family, &QFontComboBox::currentFontChanged, this, &ItemPropertiesPanel::apply);
    connect(m_decimals, &QSpinBox::valueChanged, this, &ItemPropertiesPanel::apply);
    connect(m_maxDecimals, &QSpinBox::valueChanged, this, &ItemPropertiesPanel::apply);
    for (QDoubleSpinBox* box : {m_size, m_x, m_y, m_width, m_height})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ItemPropertiesPanel::apply);
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_wrap})
        connect(box, &QCheckBox::toggled, this, &ItemPropertiesPanel::apply);
    connect(editor, &LayoutEditor::changed, this, &ItemPropertiesPanel::refresh);
    connect(editor, &LayoutEditor::selectionChanged, this, &ItemPropertiesPanel::refresh);
    // Without an item selected at the start, this first call disables the panel.
    refresh();
}

// The lists are only stored here; refresh puts the one that suits the selected item's kind into
// the name box.
void ItemPropertiesPanel::setNames(const QStringList& variables, const QStringList& fields)
{
    m_variables = variables;
    m_fields = fields;
    refresh();
}

// Offers the field names only for a field in a list layout, and the variables otherwise. Kinds
// that print no value get an empty list, so a picture's name has to be typed.
void ItemPropertiesPanel::fillNames(ItemKind kind)
{
    // A label prints one record at a time: its names are all variables.
    const QStringList& names =
        kind == ItemKind::Field && m_editor->layout().type == ProjectType::List ? m_fields : m_variables;
    m_name->clear();
    if (kind == ItemKind::Variable || kind == ItemKind::Field) m_name->addItems(names);
}

// Loads the controls from the selected item. With no selection, or more than one item, the panel
// is disabled and the controls keep their old contents, which apply then refuses to use.
void ItemPropertiesPanel::refresh()
{
    const ReportItem* it =
        m_editor->selection().size() == 1 ? m_editor->item(m_editor->selection().constFirst()) : nullptr;
    setEnabled(it != nullptr);
    if (!it) return;
    // Without this flag the first control to change would call apply, which would write the values
    // still shown for the previous item into the new one.
    m_refreshing = true;
    choose(m_kind, int(it->kind));
    m_text->setText(it->text);
    fillNames(it->kind);
    // This has to follow fillNames, because refilling the list also replaces the text in the box.
    // The name is shown even when the list does not contain it.
    m_name->setEditText(it->name);
    choose(m_format, int(it->format));
    m_decimals->setValue(it->decimals);
    // A stored maximum below the decimals is shown as equal to them: 2 decimals and a maximum of 0
    // show 2 and 2. apply turns that back into 0.
    m_maxDecimals->setValue(std::max(it->maxDecimals, it->decimals));
    m_family->setCurrentFont(QFont(it->font.family));
    // Read back from the box and not taken from the item, since the box may show another family.
    // apply compares with it to tell whether the user picked a new one.
    m_shownFamily = m_family->currentFont().family();
    m_size->setValue(it->font.pointSize);
    m_bold->setChecked(it->font.bold);
    m_italic->setChecked(it->font.italic);
    m_underline->setChecked(it->font.underline);
    // The item holds both alignments in one set of flags; each mask takes out the part that its
    // box lists.
    choose(m_align, int(it->alignment & Qt::AlignHorizontal_Mask));
    choose(m_valign, int(it->alignment & Qt::AlignVertical_Mask));
    m_wrap->setChecked(it->wordWrap);
    m_x->setValue(it->rect.x());
    m_y->setValue(it->rect.y());
    m_width->setValue(it->rect.width());
    m_height->setValue(it->rect.height());
    // Only variables and fields have a value to format. A picture uses the name as well, for its
    // file. Disabled controls still hold the item's values, so apply writes those back unchanged.
    const bool valued = it->kind == ItemKind::Variable || it->kind == ItemKind::Field;
    m_name->setEnabled(valued || it->kind == ItemKind::Picture);
    m_format->setEnabled(valued);
    m_decimals->setEnabled(valued);
    m_maxDecimals->setEnabled(valued);
    // Cleared only after the last control is set, so that none of the changes above gets through
    // to apply.
    m_refreshing = false;
}

// Writes all the controls at once, whichever of them changed, so refresh must have loaded the
// selected item before.
void ItemPropertiesPanel::apply()
{
    // The controls describe one item, so with several selected nothing is written.
    if (m_refreshing || m_editor->selection().size() != 1) return;
    const ItemRef ref = m_editor->selection().constFirst();
    const ReportItem* current = m_editor->item(ref);
    if (!current) return;
    // Starting from a copy keeps the properties that have no control here, such as the colours and
    // the pen width.
    ReportItem it = *current;
    it.kind = ItemKind(m_kind->currentData().toInt());
    it.text = m_text->text();
    it.name = m_name->currentText().trimmed();
    it.format = ValueFormat(m_format->currentData().toInt());
    it.decimals = m_decimals->value();
    // A maximum is stored only when it exceeds the decimals: 2 and 4 store 4, while 2 and 2, or 2
    // and 1, store 0.
    it.maxDecimals = m_maxDecimals->value() > it.decimals ? m_maxDecimals->value() : 0;
    it.font.family = m_family->currentFont().family();
    // The box has one decimal, so a size of 10.52 shows as 10.5. The difference of 0.02 is below
    // 0.05, and the exact 10.52 stays; a size set to 11 is taken from the box.
    it.font.pointSize = keptValue(m_size, current->font.pointSize);
    it.font.bold = m_bold->isChecked();
    it.font.italic = m_italic->isChecked();
    it.font.underline = m_underline->isChecked();
    // Joins the two choices again into the single set of flags that refresh split.
    it.alignment =
        Qt::Alignment(m_align->currentData().toInt()) | Qt::Alignment(m_valign->currentData().toInt());
    it.wordWrap = m_wrap->isChecked();
    const QRectF& r = current->rect;
    // Each measure is kept on its own: changing the width does not round an x of 12.34, shown as
    // 12.3.
    it.rect = QRectF(keptValue(m_x, r.x()), keptValue(m_y, r.y()), keptValue(m_width, r.width()),
                     keptValue(m_height, r.height()));
    // The family box shows a substitute for a font that is not installed: keep the one asked for.
    if (m_family->currentFont().family() == m_shownFamily) it.font.family = current->font.family;
    // The item is replaced in a single call, and the pointer and rectangle read from the old one
    // are not used after it.
    m_editor->setItem(ref, it);
}
