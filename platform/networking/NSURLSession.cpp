/*
 * Implements URL sessions and their tasks for the runtime. A session numbers and builds tasks
 * under its lock. resume moves a task from suspended to running, keeps it in running_ and hands a
 * transfer to the session's TransferPool. Transfers report back through deliver on the session's
 * serial delegate queue and end with taskFinished. Invalidation marks the session and may flag
 * tasks for cancelling; once no task runs, the session sends didBecomeInvalid and drops the
 * delegate.
 */
#include "NSURLSession.h"

#include <thread>

#include "TransferPool.h"
#include "TaskTransfer.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Transcript.h"

using objc::ObjectRef;

Class NSURLSessionConfiguration::cls() { return objc::namedClass<"NSURLSessionConfiguration">(); }
Class NSURLSession::cls() { return objc::namedClass<"NSURLSession">(); }
Class NSURLSessionTask::cls() { return objc::namedClass<"NSURLSessionTask">(); }
Class NSURLSessionDataTask::cls() { return objc::namedClass<"NSURLSessionDataTask">(); }
Class NSURLSessionDownloadTask::cls() { return objc::namedClass<"NSURLSessionDownloadTask">(); }

// Transfer threads set the response and error while other threads read them, so each task guards
// them with its own lock.
objc::Ref<NSURLResponse> NSURLSessionTask::response() const {
    std::lock_guard guard(lock_);
    return response_;
}
objc::Ref<NSError> NSURLSessionTask::error() const {
    std::lock_guard guard(lock_);
    return error_;
}
void NSURLSessionTask::setResponse(objc::Ref<NSURLResponse> response) {
    std::lock_guard guard(lock_);
    response_ = std::move(response);
}
void NSURLSessionTask::setError(objc::Ref<NSError> error) {
    std::lock_guard guard(lock_);
    error_ = std::move(error);
}

NSURLSession::~NSURLSession() {
    // The last reference may go inside the session's own delegate queue; a
    // queue cannot join its own thread, so another thread winds it down.
    if (queue_ && queue_->isCurrent()) std::thread([queue = std::move(queue_)]() mutable { queue.reset(); }).detach();
}

void NSURLSession::setUp(id delegate) {
    // setUp must run before any task is made, because deliver and resume use queue_ and transfers_
    // directly.
    delegate_ = delegate;
    queue_ = std::make_unique<platform::SerialQueue>("NSURLSession delegate queue");
    transfers_ = platform::TransferPool::make();
}

objc::ObjectRef NSURLSession::delegate() const {
    std::lock_guard guard(lock_);
    return delegate_;
}

void NSURLSession::deliver(std::function<void(id delegate)> work) {
    // The lambda holds a strong reference to the session, which keeps it alive until the work has
    // run; this is how the last reference can end on the delegate queue. The delegate is read when
    // the work runs, so work that runs after becomeInvalid gets nil.
    queue_->async([self = objc::Ref<NSURLSession>(this), work = std::move(work)] { work(self->delegate().get()); });
}

// Under the session's lock.
void NSURLSession::numberTask(NSURLSessionTask& task, NSURL* url) {
    // Identifiers start at 1 and rise by one per session; the task holds its session only weakly.
    task.identifier = nextIdentifier_++;
    task.url = url;
    task.session = this;
}

objc::Ref<NSURLSessionDownloadTask> NSURLSession::makeDownloadTask(NSURL* url) {
    std::lock_guard guard(lock_);
    // Returns nil for a nil address or an invalidated session.
    if (!url || invalidated_) return nullptr;
    auto task = objc::createInstance<NSURLSessionDownloadTask>(NSURLSessionDownloadTask::cls());
    numberTask(*task, url);
    return task;
}

objc::Ref<NSURLSessionDataTask> NSURLSession::makeDataTask(NSURLRequest* request, id completion) {
    std::lock_guard guard(lock_);
    if (!request || !request->url || invalidated_) return nullptr;
    auto task = objc::createInstance<NSURLSessionDataTask>(NSURLSessionDataTask::cls());
    numberTask(*task, request->url.get());
    // The request's method, timeout and cache policy are copied now, so later changes to the
    // request do not reach the task.
    task->method = request->httpMethod;
    task->timeout = request->timeoutInterval;
    task->cachePolicy = request->cachePolicy;
    task->completion = completion;
    return task;
}

void NSURLSession::resume(NSURLSessionTask* task) {
    long suspended = NSURLSessionTaskStateSuspended;
    // Only the first resume of a suspended task goes on; resuming a running, cancelling or
    // completed task does nothing.
    if (!task->state.compare_exchange_strong(suspended, NSURLSessionTaskStateRunning)) return;
    {
        std::lock_guard guard(lock_);
        // running_ keeps the task alive until taskFinished removes it.
        running_.emplace_back(task);
    }
    double priority = task->priority;
    auto* dataTask = objc::as<NSURLSessionDataTask>(task);
    // Priorities of at least 0.75 trace as high, at most 0.25 as low, and anything between as
    // default; for example, 0.5 traces as default.
    platform::trace("network", (dataTask ? dataTask->method : "GET") + " " + task->url->absolute + " (priority " +
                                   (priority >= NSURLSessionTaskPriorityHigh  ? "high"
                                    : priority <= NSURLSessionTaskPriorityLow ? "low"
                                                                              : "default") +
                                   ")");
    // The task's class picks the kind of transfer, with the data-task check made first.
    if (dataTask)
        transfers_->submit(platform::dataTransfer(this, dataTask));
    else if (auto* download = objc::as<NSURLSessionDownloadTask>(task))
        transfers_->submit(platform::downloadTransfer(this, download));
}

void NSURLSession::taskFinished(NSURLSessionTask* task) {
    // The response and error are fetched only for the trace, so untraced runs skip both locks.
    if (platform::tracing("network")) {
        auto* http = objc::as<NSHTTPURLResponse>(task->response().get());
        objc::Ref<NSError> error = task->error();
        platform::trace("network", task->url->absolute + " answered " +
                                       (error  ? "nothing: " + error->description
                                        : http ? "status " + std::to_string(http->statusCode)
                                               : std::string("without a status")));
    }
    bool idleAndInvalid = false;
    {
        std::lock_guard guard(lock_);
        std::erase_if(running_, [&](auto& t) { return t.get() == task; });
        // The flag is read under the same lock as the removal; becomeInvalid itself ignores any
        // call after its first.
        idleAndInvalid = invalidated_ && running_.empty();
    }
    if (idleAndInvalid) becomeInvalid();
}

void NSURLSession::invalidate(bool cancelTasks) {
    std::vector<objc::Ref<NSURLSessionTask>> tasks;
    bool idle = false;
    {
        std::lock_guard guard(lock_);
        // A second call does nothing: invalidateAndCancel after finishTasksAndInvalidate cancels
        // no task.
        if (invalidated_) return;
        invalidated_ = true;
        tasks = running_;
        idle = running_.empty();
    }
    if (cancelTasks)
        for (auto& task : tasks) task->cancelRequested = true;
    // With nothing running, no taskFinished will come, so becomeInvalid is sent through the
    // delegate queue, where it must run.
    if (idle) deliver([self = objc::Ref<NSURLSession>(this)](id) { self->becomeInvalid(); });
}

// Delegate queue only.
void NSURLSession::becomeInvalid() {
    ObjectRef delegate;
    {
        std::lock_guard guard(lock_);
        // didBecomeInvalid is sent at most once per session, whichever path reaches here first.
        if (invalidDelivered_) return;
        invalidDelivered_ = true;
        delegate = delegate_;
    }
    SEL sel = SEL_("URLSession:didBecomeInvalidWithError:");
    // The message is sent outside the lock, so the delegate may call back into the session, for
    // example asking for its delegate, without blocking on the non-recursive mutex.
    objc::sendIfAnswered(delegate, sel, this, nullptr);
    {
        std::lock_guard guard(lock_);
        // From here on, deliver hands nil to later work and the delegate message answers nil.
        delegate_ = nullptr;
    }
    // `delegate` goes here, on the delegate queue, after the lock is released.
}

namespace {

ObjectRef defaultSessionConfiguration(id cls, SEL) { return objc::makeObject(static_cast<Class>(cls)); }

// The configuration and delegate-queue arguments are ignored; setUp gives each session its own
// serial queue.
ObjectRef sessionWithConfiguration(id, SEL, id, id delegate, id) {
    auto s = objc::createInstance<NSURLSession>(NSURLSession::cls());
    s->setUp(delegate);
    return s;
}

// Never destroyed: completions may still be queued on it while the process exits.
ObjectRef sharedSession(id, SEL) {
    // Built once on first use, with no delegate, and never released.
    static auto* shared = [] {
        auto* s = new objc::Ref<NSURLSession>(objc::createInstance<NSURLSession>(NSURLSession::cls()));
        (*s)->setUp(nullptr);
        return s;
    }();
    return *shared;
}

ObjectRef downloadTaskWithURL(id obj, SEL, id url) {
    return objc::self<NSURLSession>(obj).makeDownloadTask(objc::as<NSURL>(url));
}
ObjectRef dataTaskWithRequest(id obj, SEL, id request, id completion) {
    return objc::self<NSURLSession>(obj).makeDataTask(objc::as<NSURLRequest>(request), completion);
}
ObjectRef dataTaskWithURL(id obj, SEL, id url, id completion) {
    // A fresh request carries the defaults: GET, 60 seconds and the protocol cache policy.
    auto request = objc::createInstance<NSURLRequest>(NSURLRequest::cls());
    request->url = objc::as<NSURL>(url);
    return objc::self<NSURLSession>(obj).makeDataTask(request.get(), completion);
}
ObjectRef sessionDelegate(id obj, SEL) { return objc::self<NSURLSession>(obj).delegate(); }
void invalidateAndCancel(id obj, SEL) { objc::self<NSURLSession>(obj).invalidate(true); }
void finishTasksAndInvalidate(id obj, SEL) { objc::self<NSURLSession>(obj).invalidate(false); }

void resume(id obj, SEL) {
    // A task whose session is gone ignores resume.
    if (auto owner = objc::self<NSURLSessionTask>(obj).session.lock()) owner->resume(objc::as<NSURLSessionTask>(obj));
}
// Only raises the flag; the task's state is not changed here.
void cancel(id obj, SEL) { objc::self<NSURLSessionTask>(obj).cancelRequested = true; }
double priority(id obj, SEL) { return objc::self<NSURLSessionTask>(obj).priority; }
void setPriority(id obj, SEL, double value) {
    // The value is clamped to 0..1: 1.5 becomes 1 and -0.2 becomes 0.
    objc::self<NSURLSessionTask>(obj).priority = value < 0 ? 0 : value > 1 ? 1 : value;
}
long state(id obj, SEL) { return objc::self<NSURLSessionTask>(obj).state; }
unsigned long taskIdentifier(id obj, SEL) { return objc::self<NSURLSessionTask>(obj).identifier; }
ObjectRef response(id obj, SEL) { return objc::self<NSURLSessionTask>(obj).response(); }
ObjectRef error(id obj, SEL) { return objc::self<NSURLSessionTask>(obj).error(); }
ObjectRef taskURL(id obj, SEL) { return objc::self<NSURLSessionTask>(obj).url; }

objc::ClassRegistration configurationClass("NSObject", [] {
    objc::ClassBuilder("NSURLSessionConfiguration", "NSObject")
        .instances<NSURLSessionConfiguration>()
        .classMethod("defaultSessionConfiguration", &defaultSessionConfiguration)
        .build();
});

objc::ClassRegistration sessionClass("NSObject", [] {
    objc::ClassBuilder("NSURLSession", "NSObject")
        .instances<NSURLSession>(objc::PlainInit::givesNil)
        .classMethod("sessionWithConfiguration:delegate:delegateQueue:", &sessionWithConfiguration)
        .classMethod("sharedSession", &sharedSession)
        .method("downloadTaskWithURL:", &downloadTaskWithURL)
        .method("dataTaskWithURL:completionHandler:", &dataTaskWithURL)
        .method("dataTaskWithRequest:completionHandler:", &dataTaskWithRequest)
        .method("delegate", &sessionDelegate)
        .method("invalidateAndCancel", &invalidateAndCancel)
        .method("finishTasksAndInvalidate", &finishTasksAndInvalidate)
        .build();
});

objc::ClassRegistration taskClass("NSObject", [] {
    objc::ClassBuilder("NSURLSessionTask", "NSObject")
        .instances<NSURLSessionTask>()
        .method("resume", &resume)
        .method("cancel", &cancel)
        .method("priority", &priority)
        .method("setPriority:", &setPriority)
        .method("state", &state)
        .method("taskIdentifier", &taskIdentifier)
        .method("response", &response)
        .method("error", &error)
        .method("URL", &taskURL)
        .build();
});

objc::ClassRegistration dataTaskClass("NSURLSessionTask", [] {
    objc::ClassBuilder("NSURLSessionDataTask", "NSURLSessionTask").instances<NSURLSessionDataTask>().build();
});

objc::ClassRegistration downloadTaskClass("NSURLSessionTask", [] {
    objc::ClassBuilder("NSURLSessionDownloadTask", "NSURLSessionTask").instances<NSURLSessionDownloadTask>().build();
});

}  // namespace
