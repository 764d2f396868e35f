// The Listini and Magazzino pages of the article window: the boxes of the article's stock card, shown
// from the card's data source and written back into it, locked while browsing, checked before a save,
// and on the Listini page the price cascade while the user types a price.
#pragma once

#include "PriceCascade.h"

#include <QList>
#include <QObject>
#include <array>
#include <functional>

class DataSource;
class QAction;
class PrintRow;
class QLineEdit;
class QToolButton;
class QWidget;

class StockCardPages : public QObject
{
    Q_OBJECT

public:
    // rate: the VAT rate's text, as the VAT list shows it; editing: whether the window adds or edits.
    StockCardPages(QWidget* window, std::function<QString()> rate, std::function<bool()> editing);

    QWidget* listini = nullptr;
    QWidget* magazzino = nullptr;

    QLineEdit* txtPrzAcquistoE = nullptr;
    std::array<QLineEdit*, 3> txtRicListino{};
    std::array<QLineEdit*, 3> txtPrzIVAEsclusaE{};
    std::array<QLineEdit*, 3> txtPrzIVAInclusaE{};
    QLineEdit* txtBarCode = nullptr;
    QLineEdit* txtScortaMinima = nullptr;
    QLineEdit* txtScortaAllarme = nullptr;
    std::array<QLineEdit*, 3> txtPosizione{};
    std::array<QLineEdit*, 3> txtQtaDisp{};
    std::array<QLineEdit*, 3> txtQtaImp{};
    std::array<QLineEdit*, 3> txtQtaOrd{};
    QToolButton* imgEXEBarCode = nullptr;
    QAction* findBarCode = nullptr; // the bar-code lookup, triggered by its button
    QToolButton* imgEXEStampaEtichette = nullptr;

    // The captions of the language table.
    void applyLanguage();
    // Shows the card's row (empty boxes without one).
    void show(const DataSource& card);
    // Writes the boxes into the card being added or edited: an empty number is 0.
    void write(DataSource& card) const;
    void lock(bool editing);
    // Trims the boxes; false, with the message titled with its label, at the first box whose text is no
    // number.
    bool check();
    // The card's values for the article's print row, each number read as the box shows it.
    void fillPrint(PrintRow& row) const;

private:
    enum class Kind { Text, Quantity, Percent, Money };
    struct Box
    {
        QString field;
        QLineEdit* box;
        Kind kind;
        std::function<QString()> label; // the caption that titles its messages
    };

    QLineEdit* addBox(QWidget* page, const QString& name, const QString& field, Kind kind, int maxLength,
                      const QString& tag, std::function<QString()> label);
    void typed(PriceCascade::Box box, int list);
    PriceCascade::Texts prices() const;
    QLineEdit* priceBox(PriceCascade::Box box, int list) const;

    QWidget* m_window;
    std::function<QString()> m_rate;
    std::function<bool()> m_editing;
    QList<Box> m_boxes;
    QList<QPair<class QLabel*, std::function<QString()>>> m_labels;
};
