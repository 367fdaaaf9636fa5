// The run of one data task: the transfer into memory on a thread of the
// task's own, then the completion block on the session's queue with the body
// (nil when the transfer failed), the response and the error.

#include <thread>

#include "Block.h"
#include "MainQueue.h"
#include "NSData.h"
#include "NSURLSession.h"
#include "Transcript.h"

namespace platform {

namespace {

class DataRun : public TransferObserver {
public:
    DataRun(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDataTask> task)
        : session_(std::move(session)), task_(std::move(task)) {}

    void run() {
        std::vector<uint8_t> body;
        TransferResult result =
            fetchToMemory({.url = task_->url->absolute, .method = task_->method, .timeout = task_->timeout}, body, *this);
        objc::Ref<NSData> data;
        objc::Ref<NSError> error;
        if (result.errorCode != 0)
            error = NSError::make(NSURLErrorDomain, result.errorCode, result.errorText);
        else
            data = NSData::make(std::move(body));
        session_->deliver([session = session_, task = task_, data, error](id) {
            task->setError(error);
            task->state = NSURLSessionTaskStateCompleted;
            objc::ObjectRef completion = std::move(task->completion);
            objc::callBlock<void, id, id, id>(completion.get(), data.get(), task->response().get(), error.get());
            // What the block holds goes here, on the session's queue, as on a device.
            completion = nullptr;
            session->taskFinished(task.get());
        });
    }

    void headReceived(const ResponseHead& head) override { task_->setResponse(NSHTTPURLResponse::make(head)); }
    void bodyProgress(int64_t, int64_t) override {}
    bool shouldStop() override { return task_->cancelRequested; }

private:
    objc::Ref<NSURLSession> session_;
    objc::Ref<NSURLSessionDataTask> task_;
};

}  // namespace

void startDataTask(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDataTask> task) {
    // In flight until the completion is queued on the session's queue.
    MainQueue::shared().beginActivity();
    std::thread([run = std::make_unique<DataRun>(std::move(session), std::move(task))]() mutable {
        try {
            run->run();
        } catch (const std::exception& e) {
            NSLog(std::string("data task ended by an error: ") + e.what());
        }
        run.reset();
        MainQueue::shared().endActivity();
    }).detach();
}

}  // namespace platform
