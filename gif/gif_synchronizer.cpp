/*
 * Runs functions on the user-interface thread on behalf of other threads, through one shared
 * instance, and lets that thread wait for painters without blocking them. A caller on another
 * thread queues a pointer to a Call on its own stack. It then wakes any ServeUntil, posts
 * ServePending to the application's event loop when one exists, and sleeps on served_ until done
 * is set. One mutex guards the queue, each Call's done flag and the change counter.
 */
#include "gif/gif_synchronizer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

TGIFSynchronizer& TGIFSynchronizer::Instance()
{
    static TGIFSynchronizer instance;
    return instance;
}

// When no Qt application exists, the thread that first calls Instance() becomes the user-interface
// thread.
TGIFSynchronizer::TGIFSynchronizer() : fallbackMain_(std::this_thread::get_id()) {}

std::thread::id TGIFSynchronizer::mainThread() const
{
    return fallbackMain_;
}

bool TGIFSynchronizer::OnMainThread() const
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == mainThread();
}

void TGIFSynchronizer::Synchronize(const std::function<void()>& fn)
{
    if (OnMainThread()) {
        fn();
        return;
    }
    // The Call stays on this stack, and the wait below keeps this frame alive until the serving
    // thread has set done.
    Call call;
    call.fn = &fn;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(&call);
    }
    arrived_.notify_all();
    // Without an application, the call waits until ServeUntil or a direct ServePending on the
    // user-interface thread takes it.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [this] { ServePending(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(mutex_);
    served_.wait(lock, [&] { return call.done; });
    if (call.error)
        std::rethrow_exception(call.error);
}

int TGIFSynchronizer::ServePending()
{
    int served = 0;
    for (;;) {
        Call* call = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (pending_.empty())
                return served;
            call = pending_.front();
            pending_.pop_front();
        }
        // fn runs without the lock, so other threads can queue calls meanwhile. Calls queued while
        // this loop runs are served before it returns.
        try {
            (*call->fn)();
        } catch (...) {
            call->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            call->done = true;
        }
        served_.notify_all();
        ++served;
    }
}

void TGIFSynchronizer::Changed()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++changes_;
    }
    arrived_.notify_all();
}

int TGIFSynchronizer::Pending()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(pending_.size());
}

void TGIFSynchronizer::ServeUntil(const std::function<bool()>& done)
{
    const bool serving = OnMainThread();
    for (;;) {
        if (serving)
            ServePending();
        std::uint64_t seen = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen = changes_;
        }
        // A change after this look raises changes_, so the wait below cannot miss it.
        if (done())
            return;
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait(lock, [&] { return changes_ != seen || (serving && !pending_.empty()); });
    }
}
