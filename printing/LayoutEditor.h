// The editing model behind the report designer: a layout, the selected items and an undo stack. Every
// change is one undoable step; the canvas and the inspector only call these members, so the editing
// rules are tested without a window.
//
// Design geometry: the sections of the layout (the bands of a list in print order, or the one label)
// are stacked top to bottom, each below a caption strip, in millimetres from the top of the canvas.
#pragma once

#include "ReportLayout.h"

#include <QList>
#include <QObject>
#include <QRectF>

class QUndoStack;

// An item of the layout: the index of its band in layout().bands (-1 for the items of a label) and its
// index among the band's items.
struct ItemRef
{
    int band = -1;
    int index = -1;

    bool operator==(const ItemRef&) const = default;
};

enum class AlignEdge { Left, Right, Top, Bottom };

class LayoutEditor : public QObject
{
    Q_OBJECT
public:
    // Height of the caption strip above each section, mm.
    static constexpr double kCaptionHeight = 5.0;

    explicit LayoutEditor(ReportLayout layout, QObject* parent = nullptr);
    ~LayoutEditor() override;

    const ReportLayout& layout() const { return m_layout; }
    QUndoStack* undoStack() const { return m_undo; }
    bool isModified() const;
    // Marks the current state as the saved one.
    void setSaved();

    // Sections in display order: band indexes of a list (by band kind), {-1} for a label.
    QList<int> sections() const;
    QString sectionCaption(int band) const;
    // The area of a section on the canvas (below its caption) and the whole canvas, mm.
    QRectF sectionRect(int band) const;
    QSizeF canvasSize() const;
    // The section whose area or caption holds y (mm), the nearest one above or below otherwise.
    int sectionAt(double y) const;

    const std::vector<ReportItem>& itemsOf(int band) const;
    const ReportItem* item(ItemRef ref) const;
    // An item's rectangle on the canvas, mm.
    QRectF canvasRect(ItemRef ref) const;
    // The topmost item at a canvas point, or an invalid ref.
    std::optional<ItemRef> itemAt(const QPointF& canvasMm) const;

    const QList<ItemRef>& selection() const { return m_selection; }
    void setSelection(const QList<ItemRef>& refs);

    // Edits, each one undo step. Items keep at least kMinSize in each direction (lines may be flat).
    ItemRef addItem(int band, const ReportItem& item);
    void deleteSelection();
    // Moves the selection by a distance on the canvas; an item whose top lands in another section moves
    // into that band.
    void moveSelection(const QPointF& deltaMm);
    void setItemRect(ItemRef ref, const QRectF& rect);
    void alignSelection(AlignEdge edge);
    void setItem(ItemRef ref, const ReportItem& item);
    // A band of a list; a missing band is added when it gets a height.
    void setBandHeight(BandKind kind, double height);
    void setPage(const PageSetup& page);
    void setLabel(const LabelSetup& label);
    void setRowsPerPage(int rows);

    static constexpr double kMinSize = 1.0;

signals:
    // The layout changed (an edit, an undo or a redo).
    void changed();
    void selectionChanged();

private:
    class Step;
    friend class Step;
    // Pushes a step from the current state to next.
    void commit(const QString& text, ReportLayout next, QList<ItemRef> nextSelection);
    void restore(const ReportLayout& layout, const QList<ItemRef>& selection);
    double sectionHeight(int band) const;

    ReportLayout m_layout;
    QList<ItemRef> m_selection;
    QUndoStack* m_undo;
};
