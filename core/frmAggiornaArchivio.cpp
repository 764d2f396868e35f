#include "frmAggiornaArchivio.h"

#include "LanguageTable.h"
#include "Schema.h"
#include "Startup.h"
#include "ctrProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlDatabase>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace {
namespace Aggiornamento = Lng::AggiornamentoArchivio;

constexpr QEventLoop::ProcessEventsFlags kNoInput = QEventLoop::ExcludeUserInputEvents;

// Keeps the window painted for ms milliseconds while the archive is left to others.
void pause(qint64 ms)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(kNoInput);
        QThread::msleep(ulong(qBound(qint64(0), until.remainingTime(), qint64(10))));
    }
}
} // namespace

frmAggiornaArchivio::frmAggiornaArchivio(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAggiornaArchivio"));
    // No close box and nothing to click: the window goes when the work is done.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(lng(Aggiornamento::Titolo));
    lblMessaggio = new QLabel(lng(Aggiornamento::InCorso), this);
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    lblMessaggio->setWordWrap(true);
    lblPasso = new QLabel(this);
    lblPasso->setObjectName(QStringLiteral("lblPasso"));
    lblPasso->setWordWrap(true);
    pbrMain = new ctrProgress(this);
    pbrMain->setObjectName(QStringLiteral("pbrMain"));
    pbrMain->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessaggio);
    layout->addWidget(lblPasso);
    layout->addWidget(pbrMain);
    setFixedWidth(480);
    // Room for two lines of each text, so that the window keeps its size from step to step.
    lblPasso->setMinimumHeight(2 * lblPasso->fontMetrics().height());
    adjustSize();
}

void frmAggiornaArchivio::fnStep(int done, int total, const QString& what)
{
    lblPasso->setText(done < total ? lng(Aggiornamento::Passo).arg(done + 1).arg(total).arg(what)
                                   : lng(Aggiornamento::Completato));
    pbrMain->setValue(total > 0 ? int(qint64(done) * 100 / total) : 100);
    paintNow();
}

void frmAggiornaArchivio::paintNow()
{
    if (!isVisible()) {
        show();
        fnCenterForm(this);
        // The window system shows it when it is ready; it is painted from then on.
        QDeadlineTimer shown(1000);
        while (!shown.hasExpired() && !(windowHandle() && windowHandle()->isExposed())) {
            QCoreApplication::processEvents(kNoInput);
            QThread::msleep(5);
        }
    }
    QCoreApplication::processEvents(kNoInput);
    repaint();
}

void frmAggiornaArchivio::closeEvent(QCloseEvent* event)
{
    // Stopping the work part-way would leave nothing wrong, but the program would start without it.
    event->ignore();
}

bool frmAggiornaArchivio::fnRun(const QSqlDatabase& db, QString* error)
{
    std::vector<LayoutChange> changes = missingAddedFields(db);
    for (LayoutChange& change : missingSortIndexes(db))
        changes.push_back(std::move(change));
    if (changes.empty()) return true;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return fnMakeLayoutChanges(db, changes, error);

    frmAggiornaArchivio window;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer took;
    const bool made = fnMakeLayoutChanges(db, changes, error, [&](int done, int total, const QString& what) {
        window.fnStep(done, total, what);
        if (done > 0 && done < total) pause(qMin<qint64>(took.elapsed(), kPauseMs));
        took.start();
    });
    QApplication::restoreOverrideCursor();
    return made;
}
