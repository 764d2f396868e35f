// Acquires one page from a scanner through SANE and saves it as a JPEG file. No widgets: the dialog
// that names the file is fnScanDocument's.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

class SaneScanner
{
public:
    // The first scanner SANE finds, or empty when there is none.
    static QString defaultDevice();
    // One page from device (empty: the default one) at dpi; a null image when there is no scanner or the
    // scan fails, with the reason in *error.
    static QImage scan(const QString& device = {}, int dpi = 150, QString* error = nullptr);
    // Scans a page into jpegPath; on failure no file is left at that name. True on success.
    static bool scanToJpeg(const QString& jpegPath, const QString& device = {}, int dpi = 150,
                           QString* error = nullptr);
};

// Asks for a file name (".jpg" added unless present) and scans a page into it, in a worker thread while
// the windows go on answering. The JPEG path, or empty when cancelled, without scanner or on failure.
QString fnScanDocument(QWidget* frm);
