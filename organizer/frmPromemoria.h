// The reminder window: it lives hidden while a user is logged in, keeps the user's due items and, once a
// minute, shows itself modally when the time of the first of them has come. Closing it runs the chosen
// action: this item or all of them done, or put off by thirty minutes; shown from the tool before the
// item's time has come, closing only hides it unless the user chose another action while it showed.
#pragma once

#include "ReminderStore.h"
#include "T4Window.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class frmPromemoria : public QDialog, public T4Window
{
    Q_OBJECT

public:
    // The actions of the close button, in the list's order.
    enum class Azione { FattoUno, FattoTutti, PosticipaUno, PosticipaTutti };

    explicit frmPromemoria(QWidget* parent = nullptr);

    // Hidden, with the actions listed and the first chosen.
    void fnInit() override;
    using T4Window::fnInit;
    // Reads the logged user's due items again; the first becomes current and the timer restarts.
    Q_INVOKABLE void fnRefresh();
    void fnCallUnload() override;
    QString caption() const override;

    // One tick of the timer: shows the window when the current item's time has come.
    void fnTimerTick();

    const QList<DueItem>& dueItems() const { return m_items; }
    // The item the window watches: the first due one not held back for today, or none (-1).
    int currentItem() const { return m_current; }

    QLineEdit* txtPromemoria = nullptr;
    QPlainTextEdit* txtScadenza = nullptr;
    QComboBox* cmbAzione = nullptr;
    QPushButton* cmdChiudi = nullptr;
    QListWidget* lstScadenze = nullptr;
    QTimer* tmrMain = nullptr;

    // Esc and the window's close run the chosen action like the button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showItem();
    void closeWithAction();
    DbError runAction(Azione action);
    // Whether the current item's warning date and time have come (date and time together).
    bool currentHasCome() const;
    // Holds back for the rest of the day the items that thirty minutes more left where they were (from
    // 23.30 on): shown again they would come back at every tick.
    void holdBackUnmoved(const QList<DueItem>& postponed);
    int firstWatched() const;

    QList<DueItem> m_items;
    int m_current = -1;
    QDate m_loadedOn;
    bool m_shownByTick = false;
    int m_shownAction = 0;             // the action the list showed when this showing began
    QHash<qint64, QDate> m_heldBackOn; // item key -> the day it is held back
};
