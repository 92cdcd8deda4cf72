#pragma once

#include <cstring>
#include <new>
#include <utility>

namespace vesk::test {

// An object whose memory is overwritten the moment it is destroyed: a coroutine that reads it
// afterwards (a window's service gone while a request was out) then fails at once in every
// build, instead of reading whatever the freed memory still happened to hold.
template <typename T> class Scribbled
{
public:
    template <typename... Args> explicit Scribbled(Args &&...args)
    {
        new (storage_) T(std::forward<Args>(args)...);
        held_ = true;
    }
    ~Scribbled() { reset(); }
    Scribbled(const Scribbled &) = delete;
    Scribbled &operator=(const Scribbled &) = delete;

    T *get() { return std::launder(reinterpret_cast<T *>(storage_)); }
    T &operator*() { return *get(); }
    T *operator->() { return get(); }

    void reset()
    {
        if (!held_)
            return;
        held_ = false;
        get()->~T();
        // Not a pointer the process can follow, nor a plausible flag or size.
        std::memset(storage_, 0xA5, sizeof(T));
    }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    bool held_ = false;
};

} // namespace vesk::test
