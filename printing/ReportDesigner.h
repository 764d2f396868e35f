// The report designer: a modal window that edits a project file of REPORTS/ — items added, selected,
// moved, resized, aligned and deleted on a canvas, their properties in a panel, page and bands in
// another, undo and redo, save, and a preview with the data the print routine defined.
#pragma once

#include "LayoutEditor.h"
#include "ReportEngine.h"

#include <QDialog>
#include <optional>

class DesignerCanvas;
class ItemPropertiesPanel;
class QLabel;

class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // Opens the project at projectPath; a missing file starts a new project of that type. The names the
    // engine holds are offered for variables and fields, and its values feed the preview.
    ReportDesigner(QWidget* parent, const QString& title, ProjectType type, const QString& projectPath,
                   const ReportEngine& engine);

    // False when the project could not be opened (loadError() tells why).
    bool isValid() const { return m_editor != nullptr; }
    QString loadError() const { return m_loadError; }

    LayoutEditor* editor() const { return m_editor; }
    DesignerCanvas* canvas() const { return m_canvas; }

    // Adds an item of a kind to the band of the selection (a list's rows for a field), selected.
    void addItem(ItemKind kind);
    // Writes the project, the first time keeping the former one beside it as "<project>.bak"; a failure
    // is shown and answers false.
    bool save();
    // What the current layout prints with the engine's data: one row (or one label) laid out.
    std::optional<PageModel> renderPreview(QString* error = nullptr) const;
    // Shows that in the preview window.
    void preview();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build(const QString& title);
    int targetBand(ItemKind kind);
    // Lays out the current layout with the engine's data in job; false with *error when it cannot.
    bool runPreviewJob(ReportEngine& job, QString* error) const;
    void updateActions();
    // Before the first save of a session: the project as it stood goes to "<project>.bak".
    bool keepBackup(QString* error);

    const ReportEngine& m_engine;
    QString m_path;
    QString m_loadError;
    LayoutEditor* m_editor = nullptr;
    DesignerCanvas* m_canvas = nullptr;
    ItemPropertiesPanel* m_inspector = nullptr;
    QLabel* m_status = nullptr;
    bool m_backedUp = false;
    std::vector<QAction*> m_selectionActions;
    std::vector<QAction*> m_alignActions;
};

// Makes the report engine open this designer (LlDefineLayout).
void registerReportDesigner();
