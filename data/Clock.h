// The program's one source of "now": documents, the till book, the diary and the reminders read the
// current date and time here, so that tests can fix the day.
#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>

namespace Clock {

// The current date and time (local), from the installed source; the system clock by default.
QDateTime now();
// The date part of now().
QDate today();

// Replaces the source of now(); an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);

// Fixes now() for the lifetime of the object (tests), restoring the previous source after.
class Fixed
{
public:
    explicit Fixed(const QDateTime& at);
    explicit Fixed(const QDate& day, const QTime& time = QTime(12, 0));
    ~Fixed();
    Fixed(const Fixed&) = delete;
    Fixed& operator=(const Fixed&) = delete;

    // Moves the fixed time on, for tests that follow a clock across a boundary.
    void set(const QDateTime& at);

private:
    std::function<QDateTime()> m_previous;
    std::shared_ptr<QDateTime> m_at;
};

} // namespace Clock
