/*
 * Repeats a record operation on a timer until it ends in something other than a lock, or the user
 * cancels. The constructor builds the window and starts the timer; fnInit() then supplies the data
 * source and operation, and setAttempt() may replace what a try does. Each tick refreshes the
 * display, runs tryAgain() and either waits for the next tick or calls finish(). The outcome is
 * left in iRecordOpResult: 1 for success, -1 for a record changed by another, 0 for cancellation
 * or another failure.
 */
#include "frmAggiornaRecord.h"

#include "Icons.h"
#include "Language.h"
#include "Platform.h"
#include "mdlDatabase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kFrames = 10;

QString elapsedText(qint64 ms)
{
    // Fractions of a second are cut off: 3,725,900 ms is 3725 s and shows as 01.02.05. The hours
    // are not wrapped at 24.
    const qint64 s = ms / 1000;
    return QStringLiteral("%1.%2.%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

LockAnimation::LockAnimation(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgRete"));
    setMinimumSize(sizeHint());
}

void LockAnimation::setFrame(int frame)
{
    // Clamped so that lockRetryFrame() is always asked for a frame from 1 to 10.
    m_frame = qBound(1, frame, kFrames);
    update();
}

void LockAnimation::paintEvent(QPaintEvent*)
{
    // The ten frames of the icon set, one per tick.
    QPainter p(this);
    // The picture is square, sized by the shorter side and centred along the longer one.
    const int side = qMin(width(), height());
    const QPixmap frame = t4Pixmap(lockRetryFrame(m_frame), QSize(side, side));
    p.drawPixmap((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}

frmAggiornaRecord::frmAggiornaRecord(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAggiornaRecord"));
    setModal(true);
    // No close box: the window ends by itself or through Annulla.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(303, 185);

    auto caption = [](const LngKey& key) { return lng(key) + QStringLiteral(" :"); };
    lblOperazione = new QLabel(caption(Lng::AggiornaRecord::Operazione), this);
    lblInizio = new QLabel(caption(Lng::AggiornaRecord::Inizio), this);
    lblTrascorso = new QLabel(caption(Lng::AggiornaRecord::Trascorso), this);
    lblTentativi = new QLabel(caption(Lng::AggiornaRecord::Tentativi), this);
    lblOperazioneValue = new QLabel(this);
    lblOperazioneValue->setObjectName(QStringLiteral("lblOperazioneValue"));
    lblInizioValue = new QLabel(this);
    lblInizioValue->setObjectName(QStringLiteral("lblInizioValue"));
    lblTrascorsoValue = new QLabel(elapsedText(0), this);
    lblTrascorsoValue->setObjectName(QStringLiteral("lblTrascorsoValue"));
    lblTentativiValue = new QLabel(this);
    lblTentativiValue->setObjectName(QStringLiteral("lblTentativiValue"));
    imgRete = new LockAnimation(this);

    cmdAnnulla = new QPushButton(lng(Lng::Pulsanti::Annulla), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setDefault(true);
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    // Without this the help button would become the default when focused, and Enter would open the
    // help instead of cancelling.
    cmdAiuto->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblOperazione, 0, 0);
    grid->addWidget(lblOperazioneValue, 0, 1);
    grid->addWidget(lblInizio, 1, 0);
    grid->addWidget(lblInizioValue, 1, 1);
    grid->addWidget(lblTrascorso, 2, 0);
    grid->addWidget(lblTrascorsoValue, 2, 1);
    grid->addWidget(lblTentativi, 3, 0);
    grid->addWidget(lblTentativiValue, 3, 1);
    grid->addWidget(imgRete, 0, 2, 4, 1, Qt::AlignCenter);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdAiuto);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(cmdAnnulla, &QPushButton::clicked, this, &frmAggiornaRecord::cmdAnnulla_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, &frmAggiornaRecord::cmdAiuto_Click);

    // The timer runs from the moment the window exists.
    tmrTentativi = new QTimer(this);
    tmrTentativi->setObjectName(QStringLiteral("tmrTentativi"));
    tmrTentativi->setInterval(500);
    connect(tmrTentativi, &QTimer::timeout, this, &frmAggiornaRecord::tmrTentativi_Timer);
    // Ticks arrive only once an event loop runs, so fnInit() and setAttempt() belong before that.
    // A tick with neither a source nor an attempt ends the window with result 0.
    tmrTentativi->start();
}

void frmAggiornaRecord::fnInit(DataSource* dcArgData, RecordOp argOperation)
{
    m_dc = dcArgData;
    m_operation = argOperation;
    m_start = QTime::currentTime();
    m_clock.start();
    m_attempts = 0;
    m_frame = 0;
    // Cleared at the start because reject() does not write it: a cancelled run must not leave the
    // result of an earlier one.
    iRecordOpResult = 0;
    setWindowTitle(lng(Lng::AggiornaRecord::Titolo));
    lblOperazioneValue->setText(lng(recordOpEntry(argOperation)));
    lblInizioValue->setText(QLocale::system().toString(m_start, QLocale::ShortFormat));
}

void frmAggiornaRecord::setInterval(int ms)
{
    tmrTentativi->setInterval(ms);
}

void frmAggiornaRecord::setAttempt(std::function<DbError()> attempt)
{
    m_attempt = std::move(attempt);
}

DbError frmAggiornaRecord::tryAgain()
{
    // A function given through setAttempt() takes the place of the plain operation, and the data
    // source is then not looked at here.
    if (m_attempt) return m_attempt();
    if (!m_dc) return DbError::NoCurrentRecord;
    return recordOperationStep(*m_dc, m_operation);
}

void frmAggiornaRecord::tmrTentativi_Timer()
{
    ++m_attempts;
    ++m_frame;
    QFont f = lblOperazioneValue->font();
    // The underline is switched at each tick, so the operation's name blinks while the window
    // waits.
    f.setUnderline(!f.underline());
    lblOperazioneValue->setFont(f);
    // The clock is invalid until fnInit() starts it; the time shown is zero until then.
    lblTrascorsoValue->setText(elapsedText(m_clock.isValid() ? m_clock.elapsed() : 0));
    lblTentativiValue->setText(QLocale::system().toString(m_attempts));
    imgRete->setFrame(m_frame);
    // Back to 0 after frame 10, so that the increment at the next tick shows frame 1 again.
    if (m_frame == kFrames) m_frame = 0;

    // Kept in m_lastError so that the caller can still learn the cause after the window has closed
    // with result 0.
    m_lastError = tryAgain();
    switch (m_lastError) {
    case DbError::Locked:
        break; // still held: the next tick tries again
    case DbError::None:
        finish(1);
        break;
    case DbError::ChangedByOther:
        finish(-1);
        break;
    default:
        finish(0); // waiting will not change any other failure: the caller reports it with its cause
        break;
    }
}

void frmAggiornaRecord::finish(int result)
{
    // Stopped before the dialog closes; a further tick would run the operation again after its
    // outcome was settled.
    tmrTentativi->stop();
    iRecordOpResult = result;
    // Results 0 and -1 both close as Rejected, so the dialog code alone cannot tell them apart;
    // iRecordOpResult can.
    done(result == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void frmAggiornaRecord::cmdAnnulla_Click()
{
    reject();
}

void frmAggiornaRecord::reject()
{
    // Esc and the cancel button both end here. Stopping the timer keeps the operation from being
    // tried after the user gave up.
    tmrTentativi->stop();
    QDialog::reject();
}

void frmAggiornaRecord::cmdAiuto_Click()
{
    fnShowHelp(this, QStringLiteral("index.html"));
}
