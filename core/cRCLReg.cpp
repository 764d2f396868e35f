/*
 * Reads, writes and deletes one text value in a QSettings store. The caller first sets MasterKey,
 * Key and NameValue, and RSetString() also takes its text from STRValue. Each call opens its own
 * store, so nothing stays open between calls. A root without a store or an empty NameValue makes
 * all three operations return false.
 */
#include "cRCLReg.h"

#include "Config.h"

#include <QSettings>
#include <QStringList>
#include <memory>

namespace {
// The store behind a root key: the user's own, or the machine's; the other roots have none here.
std::unique_ptr<QSettings> storeFor(cRCLReg::RootKey root)
{
    const QString title = QString::fromUtf8(kProgramTitle);
    switch (root) {
    case cRCLReg::HKEY_CURRENT_USER:
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, title, title);
    case cRCLReg::HKEY_LOCAL_MACHINE:
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope, title, title);
    default:
        return nullptr;
    }
}
} // namespace

QString cRCLReg::valuePath() const
{
    // Empty parts are dropped, so a leading, doubled or trailing separator does no harm: Key
    // "\A\\B\" with NameValue "C" gives "A/B/C".
    QStringList parts =
        QString(Key).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts << NameValue;
    return parts.join(QLatin1Char('/'));
}

bool cRCLReg::RGetString()
{
    auto store = storeFor(MasterKey);
    if (!store || NameValue.isEmpty() || !store->contains(valuePath())) return false;
    const QVariant v = store->value(valuePath());
    // A value the store returns as another type, such as a number, fails here and STRValue keeps
    // its former text.
    if (v.typeId() != QMetaType::QString) return false;
    STRValue = v.toString();
    const qsizetype nul = STRValue.indexOf(QChar(0));
    if (nul >= 0) STRValue.truncate(nul);
    return true;
}

bool cRCLReg::RSetString()
{
    auto store = storeFor(MasterKey);
    if (!store || NameValue.isEmpty() || !store->isWritable()) return false;
    store->setValue(valuePath(), STRValue);
    // setValue() may only change the copy in memory; sync() writes it out, so that status() can
    // report a failed write.
    store->sync();
    return store->status() == QSettings::NoError;
}

bool cRCLReg::RDelValue()
{
    auto store = storeFor(MasterKey);
    if (!store || NameValue.isEmpty() || !store->isWritable() || !store->contains(valuePath())) return false;
    store->remove(valuePath());
    store->sync();
    return store->status() == QSettings::NoError;
}
