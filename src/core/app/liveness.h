#pragma once

#include <memory>
#include <stdexcept>

namespace vesk {

// Whether the object a coroutine serves is still there. A member coroutine may resume after
// its window, page or dialog is gone, so it takes a guard before its first co_await and tests
// it after each, before it touches a member again:
//
//     const Liveness::Guard alive = liveness_.guard();
//     const Reply reply = co_await client_.send(request);
//     if (!alive)
//         co_return;
//
// A coroutine that owes its caller an answer throws ObjectGone instead ("alive.ensure();"):
// the caller, gone too or not, checks its own guard before it uses what it got.
//
// A QObject takes "QPointer<Class> self(this)" instead, which is the same test; an object that
// is not one holds a Liveness as its last member, so that the guard turns false before the
// other members go. What the coroutine needs from a window-owned service it reaches through
// its own members after the test, never through a pointer or reference kept across the await.
class ObjectGone : public std::runtime_error
{
public:
    ObjectGone() : std::runtime_error("the object went while its request was out") {}
};

class Liveness
{
public:
    class Guard
    {
    public:
        explicit operator bool() const noexcept { return alive_ && *alive_; }
        void ensure() const
        {
            if (!*this)
                throw ObjectGone();
        }

    private:
        friend class Liveness;
        explicit Guard(std::shared_ptr<const bool> alive) : alive_(std::move(alive)) {}
        std::shared_ptr<const bool> alive_;
    };

    Liveness() = default;
    ~Liveness() { *alive_ = false; }
    Liveness(const Liveness &) = delete;
    Liveness &operator=(const Liveness &) = delete;

    Guard guard() const { return Guard(alive_); }
    bool alive() const noexcept { return *alive_; }
    // For a destructor that lets waiting coroutines resume (it cancels their requests): they
    // resume during it and must find the object gone already.
    void end() noexcept { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vesk
