/*
 * Runs the dialog in which a report project is edited, saved and previewed. One LayoutEditor holds
 * the layout, the selection and the undo stack; the tool bar, the canvas and both panels work on
 * it, and updateActions() follows its signals. The constructor either builds the whole window or
 * stops with m_loadError set, so a caller must check isValid() before showing it. The engine
 * passed in supplies the variables and fields, both for the panel and as data for the preview.
 * registerReportDesigner() hands ReportEngine a function that performs these steps.
 */
#include "ReportDesigner.h"

#include "Config.h"
#include "DesignerCanvas.h"
#include "ItemPropertiesPanel.h"
#include "Language.h"
#include "LayoutSetupPanel.h"
#include "PromptService.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {
// A new project: empty bands of sensible heights, or one empty label.
ReportLayout newLayout(ProjectType type, const QString& path)
{
    ReportLayout l;
    l.type = type;
    // Only the last suffix is dropped: "offerta.v2.lst" gives the title "offerta.v2".
    l.title = QFileInfo(path).completeBaseName();
    // A label project keeps its bands empty, since its items are held in labelItems.
    if (type == ProjectType::List)
        l.bands = {{BandKind::PageHeader, 20, {}},
                   {BandKind::ColumnHeader, 7, {}},
                   {BandKind::Row, 6, {}},
                   {BandKind::PageFooter, 8, {}}};
    return l;
}

QString projectTypeName(ProjectType type)
{
    return type == ProjectType::Label ? QStringLiteral("etichette") : QStringLiteral("elenco");
}

// Gives the preview job the same names, contents and types as the caller's engine, taken as they
// are at this moment. Each lookup uses a name from the engine's own list, which is why its result
// can be dereferenced directly.
void copyDefinitions(const ReportEngine& from, ReportEngine& to)
{
    for (const QString& n : from.variableNames()) {
        const ReportValue v = *from.variable(n);
        to.defineVariableExt(n, v.content, v.type);
    }
    for (const QString& n : from.fieldNames()) {
        const ReportValue v = *from.field(n);
        to.defineFieldExt(n, v.content, v.type);
    }
}

// With the project in /reports, "logo.png" becomes "/reports/logo.png", while an absolute path
// stays as it is. Empty names are passed over, as they would otherwise turn into the folder
// itself.
void fixPictures(std::vector<ReportItem>& items, const QDir& folder)
{
    for (ReportItem& it : items)
        if (it.kind == ItemKind::Picture && !it.name.isEmpty() && QFileInfo(it.name).isRelative())
            it.name = folder.absoluteFilePath(it.name);
}
} // namespace

ReportDesigner::ReportDesigner(QWidget* parent, const QString& title, ProjectType type,
                               const QString& projectPath, const ReportEngine& engine)
    : QDialog(parent), m_engine(engine), m_path(projectPath)
{
    ReportLayout layout;
    // A path without a file means a new project, not an error. The file comes into being with the
    // first save.
    if (QFileInfo::exists(projectPath)) {
        QString error;
        auto loaded = ReportLayout::load(projectPath, &error);
        if (!loaded) {
            // Leaving early skips the editor and build(), so the dialog stays without controls and
            // m_loadError tells the caller why.
            m_loadError = QStringLiteral("Impossibile aprire il progetto %1: %2.").arg(projectPath, error);
            return;
        }
        // The file's own type must agree with the one asked for, because the tool bar,
        // targetBand() and the preview all branch on it.
        if (loaded->type != type) {
            m_loadError = QStringLiteral("Il progetto %1 non è un progetto di %2.")
                              .arg(projectPath, projectTypeName(type));
            return;
        }
        layout = std::move(*loaded);
    } else {
        layout = newLayout(type, projectPath);
    }
    // The editor has to exist before build(), which reads its layout and connects to its undo
    // stack.
    m_editor = new LayoutEditor(std::move(layout), this);
    build(title);
}

// The order of the steps counts: the canvas must exist before the zoom actions are connected to
// it, and the action lists and the status label before updateActions() runs at the end.
void ReportDesigner::build(const QString& title)
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("frmDesigner"));
    setSizeGripEnabled(true);
    // Roomy where the screen allows it, never larger than the screen with a frame round it: the tools
    // and the item's properties at the right must stay in reach.
    QSize size(1440, 860);
    // With 1280 x 800 available the limit is 1248 x 736, and the window takes that size. Width and
    // height are limited separately.
    if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size() - QSize(32, 64));
    resize(size);

    auto* bar = new QToolBar;
    const auto add = [this, bar](const QString& name, const QString& text, const QKeySequence& key = {}) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        // The action belongs to the dialog as well as to the bar, so its shortcut does not depend
        // on the bar being visible.
        addAction(a);
        return a;
    };
    const std::pair<ItemKind, QString> kinds[] = {{ItemKind::Text, QStringLiteral("Testo")},
                                                  {ItemKind::Variable, QStringLiteral("Variabile")},
                                                  {ItemKind::Field, QStringLiteral("Campo")},
                                                  {ItemKind::Line, QStringLiteral("Linea")},
                                                  {ItemKind::Rectangle, QStringLiteral("Rettangolo")},
                                                  {ItemKind::PageNumber, QStringLiteral("N. pagina")},
                                                  {ItemKind::Picture, QStringLiteral("Immagine")}};
    for (const auto& [kind, text] : kinds) {
        // A label has no Row band for a field to go into, so the action is left out there.
        if (kind == ItemKind::Field && m_editor->layout().type == ProjectType::Label) continue;
        QAction* a = add(QStringLiteral("actAdd") + itemKindName(kind), QStringLiteral("+ ") + text);
        a->setToolTip(QStringLiteral("Aggiungi: %1").arg(text));
        // The capture copies the kind under its own name: a structured binding cannot be captured
        // plainly before C++20, and a reference would outlive the loop.
        connect(a, &QAction::triggered, this, [this, kind = kind] { addItem(kind); });
    }
    bar->addSeparator();
    QAction* del = add(QStringLiteral("actDelete"), lng(Lng::Pulsanti::Elimina));
    connect(del, &QAction::triggered, m_editor, &LayoutEditor::deleteSelection);
    // Actions in this list need at least one selected item; those in m_alignActions need two.
    // updateActions() switches both lists.
    m_selectionActions.push_back(del);
    const std::pair<AlignEdge, QString> edges[] = {{AlignEdge::Left, QStringLiteral("⇤ Sinistra")},
                                                   {AlignEdge::Right, QStringLiteral("Destra ⇥")},
                                                   {AlignEdge::Top, QStringLiteral("⤒ Alto")},
                                                   {AlignEdge::Bottom, QStringLiteral("⤓ Basso")}};
    // Runs parallel to edges by index, so a new edge needs an entry in both arrays at the same
    // place.
    const char* edgeNames[] = {"actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom"};
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        QAction* a = add(QString::fromLatin1(edgeNames[i]), edges[i].second);
        a->setToolTip(QStringLiteral("Allinea gli elementi scelti: %1").arg(edges[i].second));
        connect(a, &QAction::triggered, this,
                [this, edge = edges[i].first] { m_editor->alignSelection(edge); });
        m_alignActions.push_back(a);
    }
    bar->addSeparator();
    // Undo and redo keep their short captions; what they would undo shows in the tool tip. A caption
    // that grew with each edit pushed Salva and Anteprima off the tool bar.
    QUndoStack* stack = m_editor->undoStack();
    QAction* undo = add(QStringLiteral("actUndo"), QStringLiteral("Annulla"), QKeySequence::Undo);
    QAction* redo = add(QStringLiteral("actRedo"), QStringLiteral("Ripeti"), QKeySequence::Redo);
    connect(undo, &QAction::triggered, stack, &QUndoStack::undo);
    connect(redo, &QAction::triggered, stack, &QUndoStack::redo);
    const auto followStack = [stack, undo, redo] {
        undo->setEnabled(stack->canUndo());
        redo->setEnabled(stack->canRedo());
        undo->setToolTip(QStringLiteral("Annulla %1").arg(stack->undoText()).trimmed());
        redo->setToolTip(QStringLiteral("Ripeti %1").arg(stack->redoText()).trimmed());
    };
    // The index moves with an edit, an undo or a redo. The clean state is followed too, and the
    // direct call below sets the first state, for which no signal comes.
    connect(stack, &QUndoStack::indexChanged, this, followStack);
    connect(stack, &QUndoStack::cleanChanged, this, followStack);
    followStack();
    bar->addSeparator();
    QAction* zoomIn = add(QStringLiteral("actZoomIn"), QStringLiteral("Zoom +"), QKeySequence::ZoomIn);
    QAction* zoomOut = add(QStringLiteral("actZoomOut"), QStringLiteral("Zoom −"), QKeySequence::ZoomOut);
    bar->addSeparator();
    QAction* save = add(QStringLiteral("actSave"), lng(Lng::Pulsanti::Salva), QKeySequence::Save);
    connect(save, &QAction::triggered, this, &ReportDesigner::save);
    QAction* show = add(QStringLiteral("actPreview"), QStringLiteral("Anteprima"));
    connect(show, &QAction::triggered, this, &ReportDesigner::preview);

    m_canvas = new DesignerCanvas(m_editor);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    // The two steps are inverse factors: from a scale of 2, zooming in asks for 2.5 and zooming
    // out then asks for 2 again.
    connect(zoomIn, &QAction::triggered, m_canvas, [this] { m_canvas->setScale(m_canvas->scale() * 1.25); });
    connect(zoomOut, &QAction::triggered, m_canvas, [this] { m_canvas->setScale(m_canvas->scale() / 1.25); });
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_canvas);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);

    m_inspector = new ItemPropertiesPanel(m_editor);
    m_inspector->setObjectName(QStringLiteral("inspector"));
    // The names are taken once, while the window is built; the panel is not told here of
    // definitions added to the engine later.
    m_inspector->setNames(m_engine.variableNames(), m_engine.fieldNames());
    auto* tabs = new QTabWidget;
    tabs->addTab(m_inspector, QStringLiteral("Elemento"));
    auto* setupScroll = new QScrollArea;
    setupScroll->setWidget(new LayoutSetupPanel(m_editor));
    setupScroll->setWidgetResizable(true);
    tabs->addTab(setupScroll, QStringLiteral("Pagina e bande"));
    auto* split = new QSplitter;
    split->addWidget(scroll);
    split->addWidget(tabs);
    // Extra width goes to the canvas and the tabs in the ratio 3 to 1.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    m_status = new QLabel;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(lng(Lng::Pulsanti::Chiudi));
    // Enter in a property box commits its value and nothing more: no button of the designer is the
    // default one (see keyPressEvent).
    close->setAutoDefault(false);
    close->setDefault(false);
    // The Close button has the reject role, so it passes through reject() and its question about
    // unsaved changes, just as Escape does.
    connect(buttons, &QDialogButtonBox::rejected, this, &ReportDesigner::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(buttons);

    // The tool bar, the splitter and the status label were created without a parent. This layout
    // is set on the dialog, which makes them its children, so they are deleted with it.
    auto* column = new QVBoxLayout(this);
    column->addWidget(bar);
    column->addWidget(split, 1);
    column->addLayout(bottom);

    connect(m_editor, &LayoutEditor::selectionChanged, this, &ReportDesigner::updateActions);
    connect(m_editor->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateActions);
    // Sets the first state by hand, as neither signal has been emitted since the connections were
    // made.
    updateActions();
    m_canvas->setFocus();
}

void ReportDesigner::updateActions()
{
    // One item is enough to delete, but aligning needs a second one to line up with.
    const int selected = int(m_editor->selection().size());
    for (QAction* a : m_selectionActions)
        a->setEnabled(selected > 0);
    for (QAction* a : m_alignActions)
        a->setEnabled(selected > 1);
    m_status->setText(QDir::toNativeSeparators(m_path) +
                      (m_editor->isModified() ? QStringLiteral("  (modificato)") : QString()));
}

// Picks the band a new item goes into. A label answers -1, having no bands. A list tries in turn
// the band of the first selected item, the first band of the wanted kind and the first band there
// is; with none of these a band is created, so the call can change the layout.
int ReportDesigner::targetBand(ItemKind kind)
{
    if (m_editor->layout().type == ProjectType::Label) return -1;
    // The selection outranks the kind: a field added while a page-header item is selected goes
    // into the page header.
    if (!m_editor->selection().isEmpty()) return m_editor->selection().constFirst().band;
    const QList<int> sections = m_editor->sections();
    // Fields belong to the repeated rows; the other kinds default to the page header.
    const BandKind wanted = kind == ItemKind::Field ? BandKind::Row : BandKind::PageHeader;
    for (int s : sections)
        if (m_editor->layout().bands[std::size_t(s)].kind == wanted) return s;
    if (!sections.isEmpty()) return sections.constFirst();
    // A list without bands: give it the band the item needs first.
    m_editor->setBandHeight(wanted, 10);
    // The sections are read again because the list above was empty. constFirst() needs an entry,
    // so the call before it must have made the band.
    return m_editor->sections().constFirst();
}

void ReportDesigner::addItem(ItemKind kind)
{
    ReportItem it;
    it.kind = kind;
    // The starting size for every kind; the cases below change only the height, to 0 for a line,
    // which makes it horizontal, 10 for a rectangle and 20 for a picture.
    it.rect = QRectF(1, 1, 40, 5);
    switch (kind) {
    case ItemKind::Text:
        it.text = QStringLiteral("Testo");
        break;
    case ItemKind::Variable:
        // value(0) gives an empty name when the engine has no variables, where at(0) would fail.
        // The same holds for the fields.
        it.name = m_engine.variableNames().value(0);
        break;
    case ItemKind::Field:
        it.name = m_engine.fieldNames().value(0);
        break;
    case ItemKind::Line:
        it.rect.setHeight(0);
        break;
    case ItemKind::Rectangle:
        it.rect.setHeight(10);
        break;
    case ItemKind::PageNumber:
        it.text = QStringLiteral("Pagina {page} di {pages}");
        it.alignment = Qt::AlignRight | Qt::AlignTop;
        break;
    case ItemKind::Picture: {
        FileDialogRequest request;
        request.parent = this;
        request.title = QStringLiteral("Immagine");
        request.directory = QFileInfo(m_path).absolutePath();
        request.filter = QStringLiteral("Immagini (*.png *.jpg *.jpeg *.bmp)");
        const QString file = prompt().openFileName(request);
        // Nothing has reached the editor yet, so a cancelled choice leaves the layout and the undo
        // stack as they were.
        if (file.isEmpty()) return;
        // A picture beside the project travels with it.
        const QDir folder = QFileInfo(m_path).absoluteDir();
        // For a project in /reports, /reports/img/logo.png is kept as img/logo.png. /home/logo.png
        // would become ../home/logo.png and is kept with its full path instead. A file on another
        // Windows drive comes back absolute already.
        const QString relative = folder.relativeFilePath(file);
        it.name = relative.startsWith(QLatin1String("..")) ? file : relative;
        it.rect.setHeight(20);
        break;
    }
    }
    // The band is looked up last because targetBand() may create one; asked earlier, a cancelled
    // picture would leave an empty band behind.
    m_editor->addItem(targetBand(kind), it);
}

bool ReportDesigner::save()
{
    QString error;
    // The backup comes first, and the || stops at its failure, so the project file is not
    // overwritten while its earlier state could not be kept.
    if (!keepBackup(&error) || !m_editor->layout().save(m_path, &error)) {
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, QString::fromLatin1(kProgramTitle),
                         QStringLiteral("Impossibile salvare il progetto %1: %2.").arg(m_path, error), this);
        return false;
    }
    // Reached only after a successful write. After a failed one the layout still counts as
    // modified, and closing asks again.
    m_editor->setSaved();
    return true;
}

// True also means that there was nothing to do: the backup of this session exists, or the project
// has no file yet. In the second case m_backedUp stays false, so the next save backs up what the
// first one wrote.
bool ReportDesigner::keepBackup(QString* error)
{
    // The project as it was when the designer opened stays beside it, once for each session, so that
    // the user can go back to it (to the shipped one after the first session).
    if (m_backedUp || !QFileInfo::exists(m_path)) return true;
    QFile original(m_path);
    // QSaveFile writes to a temporary file and replaces an existing .bak at commit(), so a failure
    // halfway leaves the earlier backup whole.
    QSaveFile backup(m_path + QStringLiteral(".bak"));
    // Comparing the bytes written with the size of the original catches a short read as well as a
    // short write.
    if (!original.open(QIODevice::ReadOnly) || !backup.open(QIODevice::WriteOnly) ||
        backup.write(original.readAll()) != original.size() || !backup.commit()) {
        if (error) *error = QStringLiteral("la copia di sicurezza del progetto non si può scrivere");
        return false;
    }
    // Set after the commit, so a backup that failed is tried again at the next save.
    m_backedUp = true;
    return true;
}

void ReportDesigner::keyPressEvent(QKeyEvent* event)
{
    // A box passes Enter on once it has taken its value; the dialog would then press its default
    // button, and a second Enter would save and close. Here Enter stops.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys keep their usual effect; Escape reaches reject() this way.
    QDialog::keyPressEvent(event);
}

// Prints the current layout, saved or not, into the given job, which should be a new one. On
// success the job holds the finished pages for the caller to show or take; on failure the error
// text is set if a place for it was given.
bool ReportDesigner::runPreviewJob(ReportEngine& job, QString* error) const
{
    // The job reads a file: the layout as it stands goes to a scratch copy, its pictures found where
    // the project keeps them.
    QTemporaryDir scratch;
    // A copy, so that the absolute picture paths made for the scratch file do not get into the
    // edited project.
    ReportLayout layout = m_editor->layout();
    const QDir folder = QFileInfo(m_path).absoluteDir();
    for (ReportBand& b : layout.bands)
        fixPictures(b.items, folder);
    fixPictures(layout.labelItems, folder);
    // The scratch folder is deleted when this function returns, so the job can read the file up to
    // printEnd() and no longer.
    const QString file = scratch.filePath(QFileInfo(m_path).fileName());
    if (!scratch.isValid() || !layout.save(file)) {
        if (error) *error = QStringLiteral("Impossibile scrivere la copia del progetto per l'anteprima.");
        return false;
    }
    // The definitions must be in the job before it starts, since the layout refers to variables
    // and fields by name.
    copyDefinitions(m_engine, job);
    const bool list = layout.type == ProjectType::List;
    // The cast is needed because this method is const while the job wants an ordinary widget as
    // parent. A negative result means the job did not start, and printEnd() is then not called.
    const int started =
        job.printWithBoxStart(list ? LL_PROJECT_LIST : LL_PROJECT_LABEL, file, LL_PRINT_PREVIEW, list ? 2 : 1,
                              const_cast<ReportDesigner*>(this), QStringLiteral("Anteprima"));
    if (started < 0) {
        if (error) *error = job.errorText();
        return false;
    }
    job.print();
    if (list) {
        // The preview prints a single row with the current field contents. LL_WRN_REPEAT_DATA says
        // that it did not fit: print() goes on to the next page and the same row is sent again.
        int r = job.printFields();
        while (r == LL_WRN_REPEAT_DATA) {
            job.print();
            r = job.printFields();
        }
        // The call in the condition does the work: it is repeated until what closes the list has
        // found room, so the body is empty.
        while (job.printFieldsEnd() == LL_WRN_REPEAT_DATA) {
        }
    }
    // Errors in the steps between are not looked at one by one; the result of ending the job
    // decides.
    if (job.printEnd(0) < 0) {
        if (error) *error = job.errorText();
        return false;
    }
    return true;
}

// Gives the pages of the preview as data, without opening a window. An empty result means failure,
// with the reason in error.
std::optional<PageModel> ReportDesigner::renderPreview(QString* error) const
{
    ReportEngine job;
    if (!runPreviewJob(job, error)) return std::nullopt;
    return job.pages();
}

void ReportDesigner::preview()
{
    QString error;
    ReportEngine job;
    if (!runPreviewJob(job, &error)) {
        prompt().message(MsgIcon::Critical, MsgButtons::Ok, QString::fromLatin1(kProgramTitle),
                         QStringLiteral("Anteprima non disponibile.\n%1").arg(error), this);
        return;
    }
    // The job is local to this method, so the display has to be done with it by the time this call
    // returns.
    job.previewDisplay(m_path, QString(), this);
}

void ReportDesigner::reject()
{
    // The editor is missing when the project could not be loaded; there is nothing to save then
    // and the dialog just closes.
    if (m_editor && m_editor->isModified()) {
        const int answer = prompt().message(MsgIcon::Question, MsgButtons::YesNoCancel, windowTitle(),
                                            QStringLiteral("Salvare le modifiche al progetto?"), this);
        if (answer == vbCancel) return;
        // A failed save has already shown its message. The dialog stays open so that the changes
        // are not lost; the answer No discards them.
        if (answer == vbYes && !save()) return;
    }
    QDialog::reject();
}

void registerReportDesigner()
{
    // Has to run before the engine is asked to open a designer. Each call gets its own dialog,
    // which lives until the function returns.
    ReportEngine::setDesigner([](QWidget* parent, const QString& title, ProjectType type, const QString& path,
                                 const ReportEngine& engine) {
        ReportDesigner designer(parent, title, type, path, engine);
        if (!designer.isValid()) {
            // The message hangs on the caller's window, since the designer itself was not shown.
            // The caller gets an error code in place of a dialog result.
            prompt().message(MsgIcon::Critical, MsgButtons::Ok, QString::fromLatin1(kProgramTitle),
                             designer.loadError(), parent);
            return LL_ERR_BAD_PROJECT;
        }
        return prompt().execDialog(&designer);
    });
}
