// "Duplica Documento": copies the document shown in the document window, with its rows, into a new
// document of a chosen type, number and date (DocumentCopy).
#pragma once

#include "T4Window.h"
#include "cKeyValidator.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class frmDuplicaDocumento : public QDialog, public T4Window
{
    Q_OBJECT

public:
    explicit frmDuplicaDocumento(QWidget* parent = nullptr);
    ~frmDuplicaDocumento() override;

    // The key of the document to copy; set before fnInit (the document window passes it to fnInit).
    qint64 Documento() const { return m_documento; }
    void setDocumento(qint64 key) { m_documento = key; }
    int Operation() const override { return m_operation; }
    void setOperation(int value) { m_operation = value; }

    void fnInit() override;
    // arg: the key of the document to copy.
    void fnInit(const QVariant& arg) override;
    void fnCallUnload() override;
    QString caption() const override { return windowTitle(); }

    // The checks, in order; each failure shows its message.
    bool fnCheckData();
    // Salva: checks, rights, question, copy.
    void fnSalva();

    QComboBox* cmbTipoDoc = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtData = nullptr;
    QToolButton* imgEXEData = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdAiuto = nullptr;
    QProgressBar* pbrSave = nullptr;

private:
    // Shows 10113 for the number in the chosen type's series and the year of date.
    void showNumberTaken(qint32 number, const QDate& date);

    qint64 m_documento = 0;
    int m_operation = 0;
    cKeyValidator m_keyFilter;
};
