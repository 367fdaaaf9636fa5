// The run of one download task: the transfer on a thread of the session's
// transfer pool, progress coalesced onto the delegate queue (a report waits for the one
// before it, then carries everything written since), the finished file handed
// to the delegate and deleted once that callback has returned. A transfer
// that cannot start or run completes with its error.

#include <atomic>
#include <filesystem>

#include "platform/foundation/Containers.h"
#include "NSURLSession.h"
#include "TaskTransfer.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// In the container's tmp only; empty when that is not a folder (nothing is written elsewhere).
fs::path temporaryFile() {
    fs::path dir = Containers::shared().tmp();
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(fs::symlink_status(dir, ec))) return {};
    return dir / temporaryName();
}

class DownloadRun : public TransferObserver, public std::enable_shared_from_this<DownloadRun> {
public:
    DownloadRun(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDownloadTask> task)
        : session_(std::move(session)), task_(std::move(task)) {}

    void run() {
        fs::path file = temporaryFile();
        TransferResult result;
        if (file.empty()) {
            result.errorCode = NSURLErrorCannotCreateFile;
            result.errorText = "the app's tmp folder cannot hold the download";
        } else {
            try {
                result = downloadToFile(task_->url->absolute, file, *this);
            } catch (const std::exception& e) {
                result.errorCode = NSURLErrorUnknown;
                result.errorText = e.what();
            }
        }
        if (result.errorCode != 0) {
            std::error_code ec;
            fs::remove(file, ec);
            fail(result.errorCode, result.errorText);
            return;
        }
        session_->deliver([self = shared_from_this(), file](id delegate) { self->finish(delegate, file, nullptr); });
    }

    void fail(long code, const std::string& text) {
        session_->deliver([self = shared_from_this(), error = NSError::make(NSURLErrorDomain, code, text)](
                              id delegate) { self->finish(delegate, {}, error); });
    }

    void headReceived(const ResponseHead& head) override { task_->setResponse(NSHTTPURLResponse::make(head)); }

    void bodyProgress(int64_t written, int64_t expected) override {
        written_ = written;
        expected_ = expected;
        if (!reportPending_.exchange(true))
            session_->deliver([self = shared_from_this()](id delegate) { self->report(delegate); });
    }

    bool shouldStop() override { return task_->cancelRequested; }

private:
    // Delegate queue.
    void report(id delegate) {
        reportPending_ = false;
        int64_t written = written_, expected = expected_;
        int64_t fresh = written - reported_;
        reported_ = written;
        SEL sel = SEL_("URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:");
        if (fresh > 0)
            objc::sendIfAnswered(delegate, sel, session_.get(), task_.get(), static_cast<long>(fresh),
                                 static_cast<long>(written), static_cast<long>(expected));
    }

    // Delegate queue: the file (when the body arrived whole), then the completion.
    void finish(id delegate, const fs::path& file, objc::Ref<NSError> error) {
        if (!error) {
            SEL sel = SEL_("URLSession:downloadTask:didFinishDownloadingToURL:");
            objc::sendIfAnswered(delegate, sel, session_.get(), task_.get(), NSURL::fileURL(file.string()));
            std::error_code ec;
            fs::remove(file, ec);
        }
        task_->setError(error);
        task_->state = NSURLSessionTaskStateCompleted;
        SEL sel = SEL_("URLSession:task:didCompleteWithError:");
        objc::sendIfAnswered(delegate, sel, session_.get(), task_.get(), error.get());
        session_->taskFinished(task_.get());
    }

    objc::Ref<NSURLSession> session_;
    objc::Ref<NSURLSessionDownloadTask> task_;
    std::atomic<int64_t> written_{0};
    std::atomic<int64_t> expected_{-1};
    std::atomic<bool> reportPending_{false};
    int64_t reported_ = 0;  // delegate queue only
};

}  // namespace

TransferPool::Transfer downloadTransfer(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDownloadTask> task) {
    return taskTransfer<DownloadRun>(std::move(session), std::move(task));
}

}  // namespace platform
