// "Carico/Scarico da Ordine": picks a final order not yet posted and posts it into stock (OrderPosting).
#pragma once

#include "OrderPosting.h"
#include "T4Window.h"
#include "cKeyValidator.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmCarScarDaOrdine : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmCarScarDaOrdine(QWidget* parent = nullptr);
    ~frmCarScarDaOrdine() override;

    // Lists the open orders; the first is chosen.
    void fnInit() override;
    using T4Window::fnInit;
    void fnCallUnload() override;
    QString caption() const override { return windowTitle(); }

    // Salva: the right, the question, the posting; on success the message and the close.
    void fnSalva();

    QComboBox* cmbDocumento = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtData = nullptr;
    QComboBox* cmbIntestatario = nullptr;
    QComboBox* cmbTipoDoc = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdAiuto = nullptr;
    QProgressBar* pbrSave = nullptr;
    QLabel* imgIcona = nullptr;

private:
    // The order chosen in the list, shown in the boxes; Salva follows the party shown.
    void orderChosen();

    QList<OpenOrder> m_orders;
    cKeyValidator m_keyFilter;
};
