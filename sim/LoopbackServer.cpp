#include "LoopbackServer.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "Errors.h"
#include "Session.h"

namespace fs = std::filesystem;

namespace sim {

struct LoopbackServer::Running {
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

fs::path examplesFolder() {
    std::error_code ec;
    fs::path installed = fs::read_symlink("/proc/self/exe", ec).parent_path() / "examples";
    if (!ec && fs::is_directory(installed)) return installed;
    return VORL_EXAMPLES_DIR;
}

LoopbackServer& LoopbackServer::shared() {
    static LoopbackServer server;
    return server;
}

std::string LoopbackServer::baseAddress() {
    if (!running_) {
        // A client that goes away mid-response must not end the simulator.
        std::signal(SIGPIPE, SIG_IGN);
        auto running = std::make_unique<Running>();
        if (!running->server.set_mount_point("/", examplesFolder().string()))
            throw CommandError("the examples folder cannot be served");
        running->port = running->server.bind_to_any_port("127.0.0.1");
        if (running->port <= 0) throw CommandError("the loopback server cannot listen");
        // Bound and listening already: requests wait in the backlog until the loop accepts them.
        running->thread = std::thread([server = &running->server] { server->listen_after_bind(); });
        // A stop() before the loop runs would be lost, and the exit would wait for ever.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!running->server.is_running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                running->server.stop();
                running->thread.join();
                throw CommandError("the loopback server did not start");
            }
            std::this_thread::yield();
        }
        running_ = std::move(running);
    }
    return "http://127.0.0.1:" + std::to_string(running_->port);
}

void LoopbackServer::stop() {
    if (!running_) return;
    running_->server.stop();
    if (running_->thread.joinable()) running_->thread.join();
    running_.reset();
}

LoopbackServer::~LoopbackServer() { stop(); }

namespace {
struct ServerPlaceholder {
    ServerPlaceholder() {
        registerPlaceholder("server", [] { return LoopbackServer::shared().baseAddress(); });
    }
} serverPlaceholder;
}  // namespace

}  // namespace sim
