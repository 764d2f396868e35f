/*
 * Builds a record window's tool buttons from one constant table. The table's row order is also the
 * creation order and the order of the returned list, so moving a row moves the button for a caller
 * that lays them out in sequence.
 */
#include "RecordButtons.h"

#include "Language.h"

#include <QToolButton>

const std::array<RecordButton, 12>& recordButtons()
{
    static const std::array<RecordButton, 12> buttons = {{
        {"imgNuovo", IconRole::Nuovo, "Nuovo", false},
        {"imgModifica", IconRole::Modifica, "Modifica", false},
        {"imgAnnulla", IconRole::Annulla, "Annulla", false},
        {"imgSalva", IconRole::Salva, "Salva", false},
        {"imgElimina", IconRole::Elimina, "Elimina", false},
        {"imgStampa", IconRole::Stampa, "Stampa", false},
        {"imgPrimo", IconRole::Primo, "Primo", false},
        {"imgPrecedente", IconRole::Precedente, "Precedente", false},
        {"imgSuccessivo", IconRole::Successivo, "Successivo", false},
        {"imgUltimo", IconRole::Ultimo, "Ultimo", false},
        {"imgAiuto", IconRole::Aiuto, "Aiuto", true},
        {"imgChiudi", IconRole::Chiudi, "Chiudi", true},
    }};
    return buttons;
}

QList<QToolButton*> fnCreateRecordButtons(QWidget* parent)
{
    QList<QToolButton*> created;
    for (const RecordButton& b : recordButtons()) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QLatin1String(b.name));
        fnPictureButton(button, b.role, lng(QStringLiteral("PULSANTI"), QLatin1String(b.toolTipKey)));
        // Only imgAiuto and imgChiudi start enabled; the other ten stay disabled until the window
        // sets them.
        button->setEnabled(b.enabledAtDesign);
        created << button;
    }
    // The list holds plain pointers; a non-null parent deletes the buttons.
    return created;
}
