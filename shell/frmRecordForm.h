// The base of the record windows: title and status picture, the twelve picture buttons, the key box
// with its lookup button, a card of bound boxes and the grid of the rows. A window supplies its data
// source, its boxes and what differs (checks, print rows, report, help page); the pattern itself
// runs in RecordFormController.
#pragma once

#include "CardFields.h"
#include "DataSourceModel.h"
#include "RecordFinder.h"
#include "RecordFormController.h"
#include "T4Window.h"
#include "cKeyValidator.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <array>
#include <memory>

class DataSource;
class QAbstractItemModel;
class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;

// A backend on its way from the window that made it to frmRecordForm, which owns it: the window keeps it by
// the type it made, so it never casts the base's RecordBackend back. A window's constructor makes one and
// hands it to a constructor of its own that passes `owned` to the base and keeps `typed`.
template <class Backend> struct TypedBackend
{
    explicit TypedBackend(std::unique_ptr<Backend> made) : typed(made.get()), owned(std::move(made)) {}
    Backend* typed;
    std::unique_ptr<Backend> owned;
};

class frmRecordForm : public QWidget, public T4Window, public RecordFinder, protected RecordFormHooks
{
    Q_OBJECT

public:
    // What every window names: its language section, table, key and help page.
    struct Identity
    {
        QString section;  // language section of the captions ("ALIQUOTE IVA")
        QString table;    // tblAliquoteIVA
        QString keyField; // IDAliquota
        QString helpPage; // aliquote_iva.html, in the HELP folder
    };

    // The window takes over the backend.
    frmRecordForm(std::unique_ptr<RecordBackend> backend, Identity identity, QWidget* parent = nullptr);
    ~frmRecordForm() override;

    // The window protocol.
    int Operation() const override { return m_controller.operation(); }
    void setOperation(short value) { m_controller.setOperation(value); }
    void fnInit() override;
    using T4Window::fnInit;
    void fnCallFindRecord(qint64 lID) override;
    void fnCancelUpdate() override;
    void fnCallUnload() override;
    QString caption() const override;

    RecordFormController& controller() { return m_controller; }
    RecordBackend& backend() { return *m_backend; }
    const RecordBackend& backend() const { return *m_backend; }
    const Identity& identity() const { return m_identity; }
    QToolButton* button(RecordButton b) const { return m_buttons[static_cast<int>(b)]; }
    // What a button runs: a click or its Ctrl+Shift shortcut triggers it, and it enables both.
    QAction* action(RecordButton b) const { return m_actions[static_cast<int>(b)]; }
    // The keys held on the click that is triggering a button (print and new); none for a shortcut.
    Qt::KeyboardModifiers clickModifiers(RecordButton b) const;

    // The controls every record window has.
    QLabel* lblFrmTitle = nullptr;
    QLabel* imgStatus = nullptr;
    QLabel* lblCodice = nullptr;
    QLineEdit* txtCodice = nullptr;
    QTableView* grdMainTable = nullptr;
    QWidget* picAnagrafica = nullptr;   // the card
    QWidget* picLista = nullptr;        // the list
    QToolButton* imgEXECitta = nullptr; // the town look-up, where the window has one

protected:
    // How a box shows and stores its field.
    using FieldKind = CardFields::Kind;

    // Adds a labelled box on the card, bound to a field of the window's table. The label text is the
    // language key of the window's section; tag is the key filter's rule. The box takes as many
    // characters as the archive layout gives the field; maxLength sets another limit where the window
    // has one of its own (a number box, whose field has no width).
    QLineEdit* addLineField(const QString& name, const QString& labelKey, const QString& field,
                            const QString& tag, FieldKind kind = FieldKind::Text, int maxLength = 0);
    QPlainTextEdit* addMemoField(const QString& name, const QString& labelKey, const QString& field,
                                 const QString& tag, int maxLength = 0);
    // A drop-down list bound to a key field: its items carry the keys as their values (TextChoice: the
    // item's text is the value).
    class QComboBox* addChoiceField(const QString& name, const QString& labelKey, const QString& field,
                                    FieldKind kind = FieldKind::Choice);
    // The card's boxes, for what the helpers above do not cover.
    CardFields& fields() { return m_fields; }
    // The town look-up beside the town box (see CardFields::addTownLookup).
    void setTownLookup(QLineEdit* town, QHash<QString, QLineEdit*> targets, QWidget* focusAfter, bool prefix);
    // The address boxes with the town look-up (see CardFields::addAddress).
    CardFields::Address addAddress(bool townPrefix);
    // A button beside box that opens its address with the prefix ("mailto:", "http://").
    QToolButton* addLinkButton(QLineEdit* box, const QString& labelKey, const QString& prefix);
    // Runs the town look-up while a record is new or edited.
    void lookupTown();
    // The key row of the card goes (a window without a key box, or with one of its own).
    void hideKey();
    // A box of the window's own takes the key's place: the key row of the card goes, its lookup
    // button stays with the action.
    void useKeyBox(QLineEdit* box);
    // A widget above the card and the list (the card + list windows' fields that every page shows).
    void addAbovePages(QWidget* widget);
    // The boxes added from now on go above the card and the list, with the key (true), or on the card.
    void fieldsAbovePages(bool above);
    // The card's boxes added from now on go into the pair of grid columns number column (0: the left).
    void fieldsInCardColumn(int column);
    // The key's label (and the lookup button's tool tip) from another section's entry.
    void setKeyLabel(const LngKey& entry);
    // The box whose text says that a record is shown; it also takes the focus on New.
    void setDescriptionBox(QLineEdit* box) { m_description = box; }
    QLineEdit* descriptionBox() const { return m_description; }
    // The label text of a language key of the window's section.
    QString labelText(const QString& key) const;
    // Turns the card and the list into two pages of one place (the card + list variant).
    class QStackedWidget* usePages();
    // The list page's layout, above and beside the grid.
    class QVBoxLayout* listLayout() const { return m_listLayout; }
    // The row of the title and the status picture.
    class QHBoxLayout* titleRow() const { return m_titleRow; }
    // Puts a button on the right of a box of the card.
    void besideBox(QWidget* box, QWidget* button);
    // The grid's model (the backend's rows).
    void setGridModel(QAbstractItemModel* model);
    // The grid's columns over the rows of source (the window's data source).
    DataSourceModel* setGridColumns(DataSource* source, std::vector<DataSourceModel::Column> columns);
    // The window's report: the project in REPORTS/, its print table and the table's prefix; asVariables:
    // a card, the row published as variables.
    void setReport(const QString& project, const QString& table, const QString& prefix, bool asVariables);

    // A number as the boxes show it: Italian form, no grouping; empty for Null.
    static QString numberText(const QVariant& value);

    // Trims every box; the member's checks follow in checkMember().
    bool checkData() override;
    virtual bool checkMember() { return true; }
    // Shows the message of an own error titled with a label, and answers false.
    bool fail(int ownError, const QString& labelKey);

    // RecordFormHooks the window may extend.
    bool recordShown() const override;
    void showButtons(const ButtonStates& states) override;
    void lockControls(bool editing) override;
    void showStatus(int operation) override;
    void showFields() override;
    void writeFields() override;
    void focusFirstField() override;
    void openHelp() override;
    void unload() override;
    void openFinder() override;
    RecordPrintJob* printJob() override { return m_printJob.get(); }

    // The Ctrl+Shift shortcuts are the actions' own; here come the keys the focused control leaves.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolBar(class QHBoxLayout* bar);
    // A button's action triggered: a click, or an activation by the accessibility tools.
    void triggered(RecordButton b);
    void applyLanguage();
    // Captions under the pictures while the bar has room for them, pictures alone otherwise.
    void fitToolBar();

    std::unique_ptr<RecordBackend> m_backend;
    Identity m_identity;
    RecordFormController m_controller;
    std::array<QToolButton*, kRecordButtonCount> m_buttons{};
    std::array<QAction*, kRecordButtonCount> m_actions{};
    QHBoxLayout* m_toolBar = nullptr;
    QGridLayout* m_card = nullptr;
    class QVBoxLayout* m_top = nullptr;
    class QVBoxLayout* m_listLayout = nullptr;
    class QStackedWidget* m_pages = nullptr;
    class QFrame* m_separator2 = nullptr;
    class QHBoxLayout* m_titleRow = nullptr;
    CardFields m_fields;
    std::unique_ptr<RecordPrintJob> m_printJob;
    QWidget* m_keyRow = nullptr;
    QGridLayout* m_headGrid = nullptr;
    QLineEdit* m_description = nullptr;
    cKeyValidator m_keyFilter;
};
