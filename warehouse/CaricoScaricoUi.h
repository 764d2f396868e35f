// The controls of the row dialog "Carico/Scarico Magazzino", their layout and their captions, apart
// from what the dialog does with them: the band with the picture, the title and the posting's mark;
// the article's codes and description with their look-up buttons; the page of the row's fields and the
// page of the article list; the progress bar and the buttons. The dialog holds them as its own.
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class QWidget;

class CaricoScaricoUi
{
public:
    QLineEdit* txtCodice = nullptr;
    QToolButton* imgEXECodice = nullptr;
    QLineEdit* txtCodInterno = nullptr;
    QToolButton* imgEXECodInterno = nullptr;
    QLineEdit* txtBarCode = nullptr;
    QToolButton* imgEXEBarCode = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QToolButton* imgEXEDescrizione = nullptr;
    QComboBox* cmbScheda = nullptr;
    QStackedWidget* pages = nullptr;
    QWidget* picCampi = nullptr;
    QTableView* grdMain = nullptr;
    QComboBox* cmbMagazzino = nullptr;
    QLineEdit* txtQtaDisp = nullptr;
    QLineEdit* txtQtaImp = nullptr;
    QLineEdit* txtQtaOrd = nullptr;
    QLineEdit* txtSitMag = nullptr;
    QComboBox* cmbListino = nullptr;
    QLineEdit* txtPrzIVAEsclusaE = nullptr;
    QComboBox* cmbSconto = nullptr;
    QLineEdit* txtPrzUnitarioE = nullptr;
    QComboBox* cmbAliquotaIVA = nullptr;
    QLineEdit* txtPrzIVAInclusaE = nullptr;
    QLineEdit* txtQta = nullptr;
    QComboBox* cmbUnitaDiMisura = nullptr;
    QLineEdit* txtTotEuro = nullptr;
    QComboBox* cmbOperazione = nullptr;
    QCheckBox* chkAggPrezzi = nullptr;
    QLabel* imgIcona = nullptr;
    QLabel* lblUpdated = nullptr;
    QLabel* lblFrmTitle = nullptr;
    QProgressBar* pbrSave = nullptr;
    QPushButton* cmdEsegui = nullptr;
    QPushButton* cmdChiudi = nullptr;
    QPushButton* cmdAiuto = nullptr;

protected:
    // Makes the controls in the dialog and lays them out; the article list's grid stays without a model.
    void setupUi(QDialog* dialog);
    // The captions and tool tips from the language table; the look-up buttons have their actions.
    void applyLanguage(QDialog* dialog);
};
