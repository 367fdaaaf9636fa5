// The run of one data task: the transfer into memory on a thread of the
// session's transfer pool, then the completion block on the session's queue
// with the body (nil when the transfer failed), the response and the error.
// A transfer that cannot start or run ends the same way, with its error.

#include "platform/foundation/Block.h"
#include "platform/foundation/NSData.h"
#include "NSURLSession.h"
#include "TaskTransfer.h"

namespace platform {

namespace {

class DataRun : public TransferObserver {
public:
    DataRun(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDataTask> task)
        : session_(std::move(session)), task_(std::move(task)) {}

    void run() {
        std::vector<uint8_t> body;
        TransferResult result;
        try {
            result = fetchToMemory({.url = task_->url->absolute, .method = task_->method, .timeout = task_->timeout},
                                   body, *this);
        } catch (const std::exception& e) {
            std::vector<uint8_t>().swap(body);
            result.errorCode = NSURLErrorUnknown;
            result.errorText = e.what();
        }
        if (result.errorCode != 0)
            fail(result.errorCode, result.errorText);
        else
            finish(NSData::make(std::move(body)), nullptr);
    }

    void fail(long code, const std::string& text) { finish(nullptr, NSError::make(NSURLErrorDomain, code, text)); }

    void headReceived(const ResponseHead& head) override { task_->setResponse(NSHTTPURLResponse::make(head)); }
    void bodyProgress(int64_t, int64_t) override {}
    bool shouldStop() override { return task_->cancelRequested; }

private:
    void finish(objc::Ref<NSData> data, objc::Ref<NSError> error) {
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

    objc::Ref<NSURLSession> session_;
    objc::Ref<NSURLSessionDataTask> task_;
};

}  // namespace

TransferPool::Transfer dataTransfer(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDataTask> task) {
    return taskTransfer<DataRun>(std::move(session), std::move(task));
}

}  // namespace platform
