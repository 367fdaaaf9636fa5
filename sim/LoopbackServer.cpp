#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "Errors.h"
#include "LoopbackCertificate.h"
#include "Session.h"
#include "platform/foundation/Containers.h"
#include "platform/networking/DeviceNetwork.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

// Kept in the data folder, so that only the first launch on it makes a key.
LoopbackCertificate certificateForThisDataFolder() {
    const fs::path& dataRoot = platform::Containers::shared().dataRoot;
    // Without a data folder there is nowhere to store the pair, so a new key is made on each
    // start.
    if (dataRoot.empty()) return LoopbackCertificate::make(kFeedHost);
    return LoopbackCertificate::kept(dataRoot / "LoopbackServer" / "identity.pem", kFeedHost);
}

}  // namespace

struct LoopbackServer::Answer {
    // Body answers with status and body; Drop hangs up at once; Stall waits for a release or a
    // stop, then hangs up.
    enum Kind { Body, Drop, Stall } kind = Body;
    std::string body;
    int status = 200;
};

struct LoopbackServer::Running {
    // Declared before https, so the certificate exists when https is built from its pointers, and
    // it is destroyed after https.
    LoopbackCertificate certificate = certificateForThisDataFolder();
    httplib::Server http;
    httplib::SSLServer https{certificate.certificate.get(), certificate.key.get()};
    std::thread httpThread, httpsThread;
    int httpPort = 0;
    int httpsPort = 0;
};

namespace {

int portOf(const sockaddr_storage& address) {
    // Ports are stored in network byte order. Any other address family gives -1, which matches no
    // request port.
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// httplib gives a handler no way to hang up, so the request's connection is
// found among the process's sockets by its two ports and shut down.
void hangUp(const httplib::Request& request) {
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return;
    while (dirent* entry = readdir(fds)) {
        int fd = std::atoi(entry->d_name);
        // Skips stdin, stdout, stderr and the directory's own descriptor. The entries "." and ".."
        // parse as 0 and are skipped too.
        if (fd <= 2 || fd == dirfd(fds)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // Listening sockets have no peer and fail getpeername above. shutdown instead of close
        // leaves httplib to close the descriptor it still owns.
        if (portOf(local) == request.local_port && portOf(peer) == request.remote_port) shutdown(fd, SHUT_RDWR);
    }
    closedir(fds);
}

std::string contentTypeOf(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    if (extension == ".json") return "application/json";
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    // Any other extension, or none, is served as raw bytes. Set answers use this too, so a .json
    // path answers as JSON.
    return "application/octet-stream";
}

// Bound and listening at once: requests wait in the backlog until the loop,
// started on `thread`, accepts them. Nothing waits for the loop here.
void startListening(httplib::Server& server, std::thread& thread, int& port) {
    // A port of 0 or less from the bind means the bind failed.
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw CommandError("the loopback server cannot listen");
    // The thread holds the server by reference, so the server must outlive it; stopListening joins
    // before Running is destroyed.
    thread = std::thread([&server] { server.listen_after_bind(); });
}

// A stop() before the loop runs would be lost, so it waits for the loop first;
// by the time anything stops the server, the loop has long been running.
void stopListening(httplib::Server& server, std::thread& thread) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits at most ten seconds, polling every millisecond, then stops the server anyway.
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
    thread.join();
}

}  // namespace

fs::path examplesFolder() {
    std::error_code ec;
    fs::path programFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // When /proc/self/exe cannot be read, the compiled-in source tree's folder is used.
    if (ec) return VORL_EXAMPLES_DIR;
    // Tries the examples folder beside the program first, then share/vorl/examples under the
    // program folder's parent.
    for (fs::path installed : {programFolder / "examples", programFolder.parent_path() / "share" / "vorl" / "examples"})
        if (fs::is_directory(installed, ec)) return installed;
    return VORL_EXAMPLES_DIR;
}

LoopbackServer& LoopbackServer::shared() {
    static LoopbackServer server;
    return server;
}

void LoopbackServer::start() {
    // Already running means nothing to do, so baseAddress can call this every time.
    if (running_) return;
    {
        std::lock_guard guard(lock_);
        // Cleared so that after a stop, new stalls do not end at once.
        stopping_ = false;
    }
    // A client that goes away mid-response must not end the simulator.
    std::signal(SIGPIPE, SIG_IGN);
    auto running = std::make_unique<Running>();
    for (httplib::Server* server : {&running->http, static_cast<httplib::Server*>(&running->https)}) {
        // If this throws, the servers have not started listening yet, and the local Running is
        // destroyed with nothing half started.
        if (!server->set_mount_point("/", examplesFolder().string()))
            throw CommandError("the examples folder cannot be served");
        server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            // Looked up on each request, so an answer set after start applies to the next request.
            // The shared_ptr keeps the answer alive if another call replaces it meanwhile.
            auto answer = answerFor(request.path);
            // Unhandled lets the mount point serve the file from the examples folder.
            if (!answer) return httplib::Server::HandlerResponse::Unhandled;
            if (answer->kind == Answer::Body) {
                response.status = answer->status;
                response.set_content(answer->body, contentTypeOf(request.path));
                return httplib::Server::HandlerResponse::Handled;
            }
            if (answer->kind == Answer::Stall) waitForRelease();
            // Drop and released stalls both end with no response by shutting down the connection's
            // socket.
            hangUp(request);
            return httplib::Server::HandlerResponse::Handled;
        });
    }
    startListening(running->http, running->httpThread, running->httpPort);
    startListening(running->https, running->httpsThread, running->httpsPort);
    platform::DeviceNetwork::shared().route(kFeedHost, 443, "127.0.0.1", running->httpsPort);
    platform::DeviceNetwork::shared().trust(running->certificate.pem);
    // Stored last, so a start that throws leaves running_ empty and a later call tries again from
    // scratch.
    running_ = std::move(running);
}

std::string LoopbackServer::baseAddress() {
    start();
    return "http://127.0.0.1:" + std::to_string(running_->httpPort);
}

std::shared_ptr<const LoopbackServer::Answer> LoopbackServer::answerFor(const std::string& path) {
    std::lock_guard guard(lock_);
    auto found = answers_.find(path);
    return found == answers_.end() ? nullptr : found->second;
}

void LoopbackServer::answer(const std::string& path, std::string body, int status) {
    auto answer = std::make_shared<Answer>();
    answer->body = std::move(body);
    answer->status = status;
    std::lock_guard guard(lock_);
    answers_[path] = std::move(answer);
}

void LoopbackServer::drop(const std::string& path) {
    std::lock_guard guard(lock_);
    // The status is not used for Drop or Stall.
    answers_[path] = std::make_shared<Answer>(Answer{Answer::Drop, {}, 0});
}

void LoopbackServer::stall(const std::string& path) {
    std::lock_guard guard(lock_);
    answers_[path] = std::make_shared<Answer>(Answer{Answer::Stall, {}, 0});
}

void LoopbackServer::waitForRelease() {
    std::unique_lock lock(lock_);
    // Captures the round so that only a release made after this wait began ends it. Spurious
    // wake-ups recheck the predicate.
    unsigned long round = releaseRound_;
    stallsReleased_.wait(lock, [&] { return releaseRound_ != round || stopping_; });
}

void LoopbackServer::releaseStalled() {
    {
        std::lock_guard guard(lock_);
        // Incremented under the lock, so a waiter cannot check the old round and then miss the
        // notify.
        ++releaseRound_;
    }
    stallsReleased_.notify_all();
}

void LoopbackServer::stop() {
    if (!running_) return;
    // A stalled handler would hold the server's threads for ever.
    {
        std::lock_guard guard(lock_);
        // Stays set until the next start clears it, so a handler that reaches a stall during
        // shutdown returns at once.
        stopping_ = true;
    }
    stallsReleased_.notify_all();
    stopListening(running_->http, running_->httpThread);
    stopListening(running_->https, running_->httpsThread);
    // Destroys the servers, then the certificate, after both threads have ended.
    running_.reset();
}

// The shared instance is a function-local static, so this runs at exit and joins any threads still
// running.
LoopbackServer::~LoopbackServer() { stop(); }

namespace {
struct ServerPlaceholder {
    ServerPlaceholder() {
        // ${server} in scenario text becomes the HTTP base address, starting the server the first
        // time it is used.
        registerPlaceholder("server", [] { return LoopbackServer::shared().baseAddress(); });
    }
} serverPlaceholder;
}  // namespace

}  // namespace sim
