// Where the automatic-login password is kept: the system credential store, never the settings file.
#pragma once

#include <QHash>
#include <QString>
#include <optional>

class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    virtual bool available() = 0;
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual bool write(const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& key) = 0;
};

// The store in force: the system one unless a test installed another.
CredentialStore& credentialStore();
void setCredentialStore(CredentialStore* store); // not owned; nullptr restores the system one

// The key of the automatic-login password.
inline constexpr const char* kAutoLoginKey = "AVVIO/Password";

// The system store through QtKeychain; not available where the desktop runs none.
class KeychainCredentialStore : public CredentialStore
{
public:
    bool available() override;
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
};

// A store in memory, for tests and for a run without a system store.
class MemoryCredentialStore : public CredentialStore
{
public:
    bool isAvailable = true;
    bool available() override { return isAvailable; }
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;

private:
    QHash<QString, QString> m_values;
};
