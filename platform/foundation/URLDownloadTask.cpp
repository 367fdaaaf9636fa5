// The run of one download task: the transfer on a thread of the task's own,
// progress coalesced onto the delegate queue (a report waits for the one
// before it, then carries everything written since), the finished file handed
// to the delegate and deleted once that callback has returned.

#include <atomic>
#include <filesystem>
#include <thread>

#include "Containers.h"
#include "MainQueue.h"
#include "NSURLSession.h"
#include "Transcript.h"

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
            result = downloadToFile(task_->url->absolute, file, *this);
        }
        objc::Ref<NSError> error;
        if (result.errorCode != 0) {
            error = NSError::make(NSURLErrorDomain, result.errorCode, result.errorText);
            std::error_code ec;
            fs::remove(file, ec);
        }
        session_->deliver(
            [self = shared_from_this(), file, error](id delegate) { self->finish(delegate, file, error); });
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

void startDownload(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDownloadTask> task) {
    auto run = std::make_shared<DownloadRun>(std::move(session), std::move(task));
    // In flight until the completion is queued for the delegate.
    MainQueue::shared().beginActivity();
    std::thread([run = std::move(run)]() mutable {
        try {
            run->run();
        } catch (const std::exception& e) {
            NSLog(std::string("download ended by an error: ") + e.what());
        }
        // The session and task are let go before the work counts as done, so that
        // whoever waits for it (the process's exit) finds no release still to come.
        run.reset();
        MainQueue::shared().endActivity();
    }).detach();
}

}  // namespace platform
