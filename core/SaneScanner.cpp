/*
 * Asks for a file name, scans a page through SANE and saves it as a JPEG. fnScanDocument runs
 * scanToJpeg in a worker thread; that calls scan, which opens a session, then the device, sets the
 * resolution and lets acquire merge the frames into one image. A process-wide mutex is held for
 * the length of each session, so a second scan or device search waits for the first.
 */
#include "SaneScanner.h"

#include "Language.h"
#include "ProgramFolder.h"
#include "PromptService.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QMutex>
#include <QSaveFile>
#include <QtConcurrent>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>

namespace {

// SANE keeps global state: one session at a time.
QMutex g_saneMutex;

// sane_init ... sane_exit around the caller's work.
class SaneSession
{
public:
    SaneSession() : m_ok(sane_init(nullptr, nullptr) == SANE_STATUS_GOOD) {}
    ~SaneSession()
    {
        if (m_ok) sane_exit();
    }
    bool ok() const { return m_ok; }

private:
    // Declared before m_ok, so the mutex is already held when sane_init runs; it is released after
    // the destructor's body, so sane_exit is covered too.
    QMutexLocker<QMutex> m_lock{&g_saneMutex};
    bool m_ok;
};

QString firstDevice()
{
    const SANE_Device** devices = nullptr;
    // SANE_TRUE lists only devices attached to this machine; a network scanner has to be named by
    // the caller.
    if (sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices || !devices[0]) return {};
    // Copied into a QString because SANE owns the list and sane_exit invalidates it.
    return QString::fromLocal8Bit(devices[0]->name);
}

void setResolution(SANE_Handle h, int dpi)
{
    // Option 0 holds the option count, so the search starts at 1; a null descriptor marks the end,
    // and a device without this option keeps its own resolution.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d) return;
        if (!d->name || std::strcmp(d->name, SANE_NAME_SCAN_RESOLUTION) != 0) continue;
        // Fixed-point options carry 16 fractional bits: 150 dpi is passed as 150 * 65536 =
        // 9830400.
        SANE_Word value = d->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : dpi;
        sane_control_option(h, i, SANE_ACTION_SET_VALUE, &value, nullptr);
        return;
    }
}

// Reads one frame's bytes.
bool readFrame(SANE_Handle h, QByteArray& data)
{
    SANE_Byte buffer[32768];
    for (;;) {
        SANE_Int len = 0;
        const SANE_Status status = sane_read(h, buffer, sizeof buffer, &len);
        // End of file is the normal end of a frame; any other status but GOOD discards the scan.
        if (status == SANE_STATUS_EOF) return true;
        if (status != SANE_STATUS_GOOD) return false;
        data.append(reinterpret_cast<const char*>(buffer), len);
    }
}

// The sample of channel c of pixel x in a line, scaled to 8 bits.
int sample(const uchar* line, int x, int c, int channels, int depth)
{
    // Eight pixels to a byte, leftmost in the highest bit: x = 10 reads byte 1 with mask 0x20.
    if (depth == 1) return (line[x / 8] & (0x80 >> (x % 8))) ? 0 : 255; // a set bit is black
    // Samples come in the machine's byte order and only the high byte is kept: x = 2, c = 1 of 3
    // channels starts at byte 14, so a little-endian machine reads byte 15.
    if (depth == 16)
        return line[(x * channels + c) * 2 + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
    return line[x * channels + c];
}

class ScanDevice
{
public:
    explicit ScanDevice(const QString& name)
    {
        if (sane_open(name.toLocal8Bit().constData(), &m_handle) != SANE_STATUS_GOOD) m_handle = nullptr;
    }
    ~ScanDevice()
    {
        if (m_handle) {
            // Ends the scan in progress, whether acquire finished or returned early, before the
            // handle is closed.
            sane_cancel(m_handle);
            sane_close(m_handle);
        }
    }
    SANE_Handle handle() const { return m_handle; }

private:
    SANE_Handle m_handle = nullptr;
};

QImage acquire(SANE_Handle h, QString* error)
{
    QImage image;
    bool last = false;
    while (!last) {
        // Each frame needs its own sane_start; a three-pass scanner goes round this loop once per
        // colour.
        if (sane_start(h) != SANE_STATUS_GOOD) {
            if (error) *error = lng(Lng::Scanner::Avvio);
            return {};
        }
        // Asked after sane_start, because only then are the parameters exact rather than an
        // estimate.
        SANE_Parameters p;
        if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD || p.pixels_per_line <= 0 ||
            p.bytes_per_line <= 0) {
            if (error) *error = lng(Lng::Scanner::Dimensioni);
            return {};
        }
        QByteArray data;
        if (!readFrame(h, data)) {
            if (error) *error = lng(Lng::Scanner::Interrotta);
            return {};
        }
        // The line count is not positive when the scanner cannot know it beforehand: 250000 bytes
        // at 2500 per line then give 100 lines, and an incomplete last line is dropped.
        const int lines = p.lines > 0 ? p.lines : int(data.size() / p.bytes_per_line);
        // Data shorter than the announced lines is refused, since the pixel loops below would read
        // past its end.
        if (lines <= 0 || data.size() < qsizetype(lines) * p.bytes_per_line ||
            (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
            if (error) *error = lng(Lng::Scanner::Illeggibile);
            return {};
        }
        // The first frame fixes the size; later ones are clipped to it by the qMin calls below.
        if (image.isNull()) {
            image = QImage(p.pixels_per_line, lines, QImage::Format_RGB32);
            image.fill(Qt::white);
        }
        const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
        const int h2 = qMin(lines, image.height()), w = qMin(p.pixels_per_line, image.width());
        for (int y = 0; y < h2; ++y) {
            const auto* line =
                reinterpret_cast<const uchar*>(data.constData()) + qsizetype(y) * p.bytes_per_line;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // Starts from the stored pixel so that a single-colour frame replaces only its own
                // channel: after a red sample of 40 a white pixel is (40, 255, 255) until green
                // and blue arrive.
                int r = qRed(out[x]), g = qGreen(out[x]), b = qBlue(out[x]);
                switch (p.format) {
                case SANE_FRAME_GRAY:
                    r = g = b = sample(line, x, 0, 1, p.depth);
                    break;
                case SANE_FRAME_RGB:
                    r = sample(line, x, 0, channels, p.depth);
                    g = sample(line, x, 1, channels, p.depth);
                    b = sample(line, x, 2, channels, p.depth);
                    break;
                case SANE_FRAME_RED:
                    r = sample(line, x, 0, 1, p.depth);
                    break;
                case SANE_FRAME_GREEN:
                    g = sample(line, x, 0, 1, p.depth);
                    break;
                case SANE_FRAME_BLUE:
                    b = sample(line, x, 0, 1, p.depth);
                    break;
                }
                out[x] = qRgb(r, g, b);
            }
        }
        last = p.last_frame;
    }
    return image;
}

} // namespace

QString SaneScanner::defaultDevice()
{
    SaneSession session;
    return session.ok() ? firstDevice() : QString();
}

QImage SaneScanner::scan(const QString& device, int dpi, QString* error)
{
    SaneSession session;
    if (!session.ok()) {
        if (error) *error = lng(Lng::Scanner::NonDisponibile);
        return {};
    }
    const QString name = device.isEmpty() ? firstDevice() : device;
    if (name.isEmpty()) {
        if (error) *error = lng(Lng::Scanner::Nessuno);
        return {};
    }
    // Declared after the session, so it is destroyed first and the device is closed before
    // sane_exit.
    ScanDevice dev(name);
    if (!dev.handle()) {
        if (error) *error = lng(Lng::Scanner::Apertura).arg(name);
        return {};
    }
    setResolution(dev.handle(), dpi);
    return acquire(dev.handle(), error);
}

bool SaneScanner::scanToJpeg(const QString& jpegPath, const QString& device, int dpi, QString* error)
{
    // The session has ended by the time scan returns, so the mutex is not held while the JPEG is
    // written.
    const QImage page = scan(device, dpi, error);
    if (page.isNull()) return false;
    // Written beside the target and renamed at the end, so a failure leaves no file behind.
    QSaveFile file(jpegPath);
    if (!file.open(QIODevice::WriteOnly) || !page.save(&file, "JPG", 90)) {
        file.cancelWriting();
        if (error) *error = lng(Lng::Scanner::File).arg(jpegPath);
        return false;
    }
    return file.commit();
}

QString fnScanDocument(QWidget* frm)
{
    FileDialogRequest request;
    request.parent = frm;
    request.directory = programFolder();
    request.filter = QStringLiteral("File JPEG (*.jpg)");
    request.mustExist = false;
    QString path = prompt().saveFileName(request);
    if (path.isEmpty()) return {};
    // "page" becomes "page.jpg", while "page.JPG" stays as typed.
    if (!path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) path += QStringLiteral(".jpg");
    if (!QFileInfo(path).absoluteDir().exists()) return {};

    // The scan takes seconds: it runs in a worker thread while the windows keep answering.
    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    // Connected before setFuture, so that the end of a quick scan cannot be missed.
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([path] { return SaneScanner::scanToJpeg(path); }));
    // Repaints and timers go on, but clicks and keys wait until the loop ends, so the user cannot
    // start another scan from here meanwhile.
    if (!watcher.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return watcher.result() ? path : QString();
}
