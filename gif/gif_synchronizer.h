#pragma once
// TGIFSynchronizer: runs a function on the user-interface thread for a painter thread and
// waits for it. The user-interface thread is the application's thread when a Qt application
// exists, otherwise the thread that first used the synchroniser. Calls are queued; the
// application's event loop serves them, and so does any wait of the user-interface thread
// for painters (ServeUntil), so a painter waiting for its paint never blocks such a wait.
// Such a wait sleeps until a call arrives or a painter reports a change (Changed); it does not
// poll.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TGIFSynchronizer {
public:
    static TGIFSynchronizer& Instance();

    // Runs fn on the user-interface thread (directly when called there) and waits for it; an
    // exception of fn passes to the caller.
    void Synchronize(const std::function<void()>& fn);
    // Runs every queued call; user-interface thread only. Returns how many ran.
    int ServePending();
    // Until done() holds: serves the queued calls (on the user-interface thread) and sleeps
    // until another call arrives or Changed is called. done() runs on the calling thread.
    void ServeUntil(const std::function<bool()>& done);
    // Tells waiting ServeUntil calls to evaluate their done() again.
    void Changed();
    // Calls queued and not yet served.
    int Pending();
    bool OnMainThread() const;

private:
    TGIFSynchronizer();
    struct Call {
        const std::function<void()>* fn = nullptr;
        bool done = false;
        std::exception_ptr error;
    };
    std::thread::id mainThread() const;

    std::thread::id fallbackMain_;
    std::mutex mutex_;
    std::condition_variable served_;
    // Signalled when a call is queued or Changed is called; changes_ counts the latter.
    std::condition_variable arrived_;
    std::uint64_t changes_ = 0;
    std::deque<Call*> pending_;
};
