/*
 * Keeps passwords behind one interface, with a keychain version and an in-memory one, and hands
 * out whichever is in force. Each keychain operation first checks available(), then runs its
 * asynchronous job to the end through runJob(), so callers see a plain blocking call.
 */
#include "CredentialStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {
constexpr const char* kService = "Tavendo4";
CredentialStore* g_store = nullptr;

// Runs one keychain job to its end; QtKeychain jobs report asynchronously.
template <typename Job> bool runJob(Job& job)
{
    // The callers keep the job on the stack and read its result afterwards, so it must not delete
    // itself when it finishes.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Events go on being handled during this wait, so other code of the thread can run before the
    // call returns.
    loop.exec();
    return job.error() == QKeychain::NoError;
}
} // namespace

CredentialStore& credentialStore()
{
    static KeychainCredentialStore system;
    return g_store ? *g_store : static_cast<CredentialStore&>(system);
}

void setCredentialStore(CredentialStore* store)
{
    g_store = store;
}

bool KeychainCredentialStore::available()
{
    // Asked once per run: a probe read tells a missing entry (store present) from a missing store.
    static const bool present = [] {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
        job.setKey(QStringLiteral("probe"));
        runJob(job);
        return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    }();
    return present;
}

std::optional<QString> KeychainCredentialStore::read(const QString& key)
{
    if (!available()) return std::nullopt;
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    // A missing entry and a failed read both give nullopt; callers cannot tell them apart.
    if (!runJob(job)) return std::nullopt;
    return job.textData();
}

bool KeychainCredentialStore::write(const QString& key, const QString& value)
{
    if (!available()) return false;
    QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    job.setTextData(value);
    return runJob(job);
}

bool KeychainCredentialStore::remove(const QString& key)
{
    if (!available()) return false;
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
    job.setKey(key);
    return runJob(job);
}

std::optional<QString> MemoryCredentialStore::read(const QString& key)
{
    // The contains() check keeps a stored empty text distinct from a missing key, since value()
    // would return an empty text for both.
    if (!isAvailable || !m_values.contains(key)) return std::nullopt;
    return m_values.value(key);
}

bool MemoryCredentialStore::write(const QString& key, const QString& value)
{
    if (!isAvailable) return false;
    m_values.insert(key, value);
    return true;
}

bool MemoryCredentialStore::remove(const QString& key)
{
    if (!isAvailable) return false;
    m_values.remove(key);
    return true;
}
