/*
 * Makes and checks login hashes that carry their own parameters. fnHashPassword() draws a salt,
 * runs derive() and joins scheme, iterations, salt and hash with '$'; fnVerifyPassword() takes
 * such a value apart with parseStored(), runs derive() on the typed password with the stored
 * parameters and compares the bytes. The cost of new hashes is the one piece of shared state, and
 * verification does not read it.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>

namespace {
// Changing this text makes every value stored under it unreadable to parseStored(), so that its
// password no longer verifies.
const QString kScheme = QStringLiteral("pbkdf2-sha256");
int g_iterations = kPasswordHashIterations; // the cost of new hashes, lowered only by tests
// A stored value may come from an older or later setting; beyond this it is taken as damaged rather
// than worked through for minutes.
constexpr int kMaxIterations = 10000000;
// Must stay a multiple of 4, since the salt is filled as 32-bit words.
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length)
{
    // Hashing and verifying both fold and encode here; a change to either step would invalidate
    // the stored hashes.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toCaseFolded().toUtf8(),
                                              salt, iterations, quint64(length));
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Goes through all the bytes, so that the time taken does not tell where the first difference
    // is.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString fnHashPassword(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    // Read once, so that the count written in the result is the one the hash was derived with.
    const int iterations = g_iterations;
    const QByteArray hash = derive(password, salt, iterations, kHashBytes);
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

namespace {
struct StoredHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<StoredHash> parseStored(const QString& stored)
{
    // Base64 has no '$', so a well-formed value splits into exactly four parts.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
    bool ok = false;
    StoredHash h;
    h.iterations = parts[1].toInt(&ok);
    if (!ok || h.iterations < 1 || h.iterations > kMaxIterations) return std::nullopt;
    // A stray character fails the whole decoding instead of being skipped, and an empty salt or
    // hash is refused too.
    const auto decode = [](const QString& text, QByteArray* out) {
        const auto result =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!result) return false;
        *out = result.decoded;
        return !out->isEmpty();
    };
    if (!decode(parts[2], &h.salt) || !decode(parts[3], &h.hash)) return std::nullopt;
    return h;
}
} // namespace

bool fnVerifyPassword(const QString& stored, const QString& typed)
{
    const std::optional<StoredHash> h = parseStored(stored);
    // A value that does not parse ends here, before any derivation; otherwise as many bytes are
    // derived as are stored.
    return h && sameBytes(derive(typed, h->salt, h->iterations, int(h->hash.size())), h->hash);
}

bool fnIsPasswordHash(const QString& stored)
{
    return parseStored(stored).has_value();
}

// Nested objects must go in reverse order of their making, or an inner cost is left in force.
PasswordHashCostForTests::PasswordHashCostForTests(int iterations) : m_previous(g_iterations)
{
    g_iterations = qBound(1, iterations, kMaxIterations);
}

PasswordHashCostForTests::~PasswordHashCostForTests()
{
    g_iterations = m_previous;
}
