/*
 * Serves the current time from a replaceable function held under a mutex, falling back to the
 * system clock when it is empty. Fixed swaps in its own function and puts the previous one back
 * when destroyed, so nested objects must end in reverse order.
 */
#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

QMutex& sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> fn;
    return fn;
}

} // namespace

namespace Clock {

QDateTime now()
{
    // Copied out so that it runs unlocked: a source that itself called setSource() would otherwise
    // deadlock.
    std::function<QDateTime()> fn;
    {
        QMutexLocker lock(&sourceMutex());
        fn = source();
    }
    return fn ? fn() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setSource(std::function<QDateTime()> fn)
{
    QMutexLocker lock(&sourceMutex());
    source() = std::move(fn);
}

static std::function<QDateTime()> exchange(std::function<QDateTime()> fn)
{
    QMutexLocker lock(&sourceMutex());
    std::swap(source(), fn);
    return fn;
}

Fixed::Fixed(const QDateTime& at) : m_at(std::make_shared<QDateTime>(at))
{
    // The function shares the time with this object, so set() shows in later calls.
    std::shared_ptr<QDateTime> shared = m_at;
    m_previous = exchange([shared] { return *shared; });
}

Fixed::Fixed(const QDate& day, const QTime& time) : Fixed(QDateTime(day, time)) {}

Fixed::~Fixed()
{
    exchange(std::move(m_previous));
}

void Fixed::set(const QDateTime& at)
{
    QMutexLocker lock(&sourceMutex());
    *m_at = at;
}

} // namespace Clock
