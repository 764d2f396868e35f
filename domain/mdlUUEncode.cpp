#include "mdlUUEncode.h"

#include "EngineFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kLineBytes = 45;

// A six-bit value as uuencode writes it; the blank becomes the grave accent.
char uuChar(int value)
{
    return value == 0 ? '`' : char(32 + value);
}

} // namespace

QByteArray uuEncode(const QByteArray& data, const QString& name)
{
    // A line break in a file name would end the begin line early.
    QString safeName = name;
    safeName.replace(QLatin1Char('\r'), QLatin1Char('_')).replace(QLatin1Char('\n'), QLatin1Char('_'));
    QByteArray out = "begin 664 " + safeName.toUtf8() + '\n';
    for (qsizetype at = 0; at < data.size(); at += kLineBytes) {
        const qsizetype count = std::min<qsizetype>(kLineBytes, data.size() - at);
        out += uuChar(int(count));
        for (qsizetype i = 0; i < count; i += 3) {
            // The last group is padded with zero bytes to three bytes: strict decoders refuse any
            // other padding as trailing garbage.
            const auto byte = [&](qsizetype k) {
                return i + k < count ? uchar(data.at(at + i + k)) : uchar(0);
            };
            const uchar b1 = byte(0), b2 = byte(1), b3 = byte(2);
            out += uuChar(b1 >> 2);
            out += uuChar(((b1 & 0x03) << 4) | (b2 >> 4));
            out += uuChar(((b2 & 0x0f) << 2) | (b3 >> 6));
            out += uuChar(b3 & 0x3f);
        }
        out += '\n';
    }
    out += "`\nend\n";
    return out;
}

std::optional<QByteArray> uuEncodeFile(const QString& sPath)
{
    if (sPath.isEmpty()) return std::nullopt;
    QFile file(sPath);
    if (!QFileInfo(sPath).isFile() || fnIsOpenEngineFile(sPath) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return uuEncode(data, QFileInfo(sPath).fileName());
}

QString fnUUEncode(const QString& sPath)
{
    const std::optional<QByteArray> block = uuEncodeFile(sPath);
    return block ? QString::fromUtf8(*block) : QString();
}
