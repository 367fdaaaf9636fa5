#pragma once

// URL sessions. A data task fetches an address into memory and hands the
// body, the response and the error to its completion block on the session's
// queue; the process-wide shared session (`sharedSession`) has no delegate.
// A session calls its delegate on a serial queue of its own (a
// real thread) and holds the delegate strongly until it is invalidated and its
// tasks are over. A download task fetches an address into a temporary file,
// reports its progress, hands the file to the delegate and deletes it once
// that callback has returned. Transfers run on the session's pool of threads,
// a few at a time to each host (TransferPool.h). Delegate callbacks, each sent
// only when the delegate answers it:
//   URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:
//   URLSession:downloadTask:didFinishDownloadingToURL:  (a complete body, whatever its status)
//   URLSession:task:didCompleteWithError:               (always last for a task; nil when it succeeded)
//   URLSession:didBecomeInvalidWithError:               (once invalidated and idle; then the delegate is let go)

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "NSURLRequest.h"
#include "NSURLResponse.h"
#include "platform/foundation/SerialQueue.h"

namespace platform {
class TransferPool;
}

inline constexpr double NSURLSessionTaskPriorityLow = 0.25;
inline constexpr double NSURLSessionTaskPriorityDefault = 0.5;
inline constexpr double NSURLSessionTaskPriorityHigh = 0.75;

enum NSURLSessionTaskState : long {
    NSURLSessionTaskStateRunning = 0,
    NSURLSessionTaskStateSuspended = 1,
    NSURLSessionTaskStateCanceling = 2,
    NSURLSessionTaskStateCompleted = 3,
};

struct NSURLSessionConfiguration : objc_object {
    static Class cls();
};

struct NSURLSession;

struct NSURLSessionTask : objc_object {
    unsigned long identifier = 0;
    objc::Ref<NSURL> url;
    objc::WeakRef<NSURLSession> session;
    std::atomic<double> priority{NSURLSessionTaskPriorityDefault};
    std::atomic<long> state{NSURLSessionTaskStateSuspended};
    std::atomic<bool> cancelRequested{false};

    static Class cls();
    objc::Ref<NSURLResponse> response() const;
    objc::Ref<NSError> error() const;
    void setResponse(objc::Ref<NSURLResponse> response);
    void setError(objc::Ref<NSError> error);

private:
    mutable std::mutex lock_;
    objc::Ref<NSURLResponse> response_;
    objc::Ref<NSError> error_;
};

struct NSURLSessionDownloadTask : NSURLSessionTask {
    static Class cls();
};

// A copy of its request is taken when it is made, so later changes to a mutable request do not reach it.
struct NSURLSessionDataTask : NSURLSessionTask {
    std::string method;
    double timeout = 60;
    unsigned long cachePolicy = NSURLRequestUseProtocolCachePolicy;
    objc::ObjectRef completion;  // void (^)(NSData*, NSURLResponse*, NSError*); let go once it has run
    static Class cls();
};

struct NSURLSession : objc_object {
    static Class cls();
    ~NSURLSession() override;

    // Runs `work` on the delegate queue with the delegate of that moment (nil once let go).
    void deliver(std::function<void(id delegate)> work);
    // Delegate queue: the task is over; an invalidated session that is now idle lets its delegate go.
    void taskFinished(NSURLSessionTask* task);
    objc::Ref<NSURLSessionDownloadTask> makeDownloadTask(NSURL* url);
    // nil for a request without an address.
    objc::Ref<NSURLSessionDataTask> makeDataTask(NSURLRequest* request, id completion);
    void resume(NSURLSessionTask* task);
    void invalidate(bool cancelTasks);
    objc::ObjectRef delegate() const;

    void setUp(id delegate);

private:
    void becomeInvalid();
    void numberTask(NSURLSessionTask& task, NSURL* url);
    mutable std::mutex lock_;
    objc::ObjectRef delegate_;
    std::unique_ptr<platform::SerialQueue> queue_;
    std::shared_ptr<platform::TransferPool> transfers_;
    std::vector<objc::Ref<NSURLSessionTask>> running_;
    unsigned long nextIdentifier_ = 1;
    bool invalidated_ = false;
    bool invalidDelivered_ = false;
};
