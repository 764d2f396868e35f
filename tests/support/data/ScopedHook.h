// Sets one of the program's global hooks for the lifetime of the guard and puts the earlier value back
// when the scope ends, also when a failed check leaves the test early, so that a hook never outlives the
// locals its lambda or pointer refers to.
#pragma once

#include <utility>

template <typename T> class ScopedHook
{
public:
    using Setter = void (*)(T);

    // previous is what the hook held before: read it from the hook's getter where the program has one.
    // Hooks without a getter start empty, and the empty value gives the program's own behaviour back.
    ScopedHook(Setter set, T value, T previous = T{}) : m_set(set), m_previous(std::move(previous))
    {
        m_set(std::move(value));
    }
    ~ScopedHook() { m_set(std::move(m_previous)); }

    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Setter m_set;
    T m_previous;
};

// The hook's type comes from its setter, so a lambda can be passed as it is.
template <typename T, typename V> ScopedHook(void (*)(T), V) -> ScopedHook<T>;
template <typename T, typename V, typename P> ScopedHook(void (*)(T), V, P) -> ScopedHook<T>;
