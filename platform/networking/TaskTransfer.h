#pragma once

// The transfer a URL session hands its pool for one resumed task: the task's
// run object (URLDataTask.cpp, URLDownloadTask.cpp), shared by both paths the
// pool may take, runs on a pool thread; a transfer the pool cannot run fails
// the task with NSURLErrorUnknown and the pool's reason.

#include <memory>
#include <string>

#include "NSURLSession.h"
#include "TransferPool.h"

namespace platform {

// Run is made from the session and the task and has run() and fail(code, text).
template <class Run, class Task>
TransferPool::Transfer taskTransfer(objc::Ref<NSURLSession> session, objc::Ref<Task> task) {
    std::string host = task->url->host();
    auto run = std::make_shared<Run>(std::move(session), std::move(task));
    return {.host = std::move(host),
            .run = [run] { run->run(); },
            .fail = [run](const std::string& why) { run->fail(NSURLErrorUnknown, why); }};
}

TransferPool::Transfer dataTransfer(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDataTask> task);
TransferPool::Transfer downloadTransfer(objc::Ref<NSURLSession> session, objc::Ref<NSURLSessionDownloadTask> task);

}  // namespace platform
