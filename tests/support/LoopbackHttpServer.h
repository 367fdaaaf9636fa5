#pragma once

// An HTTP server on 127.0.0.1 for one test: routes are set up before it
// starts, every request path is logged, and a gate lets a test hold a
// response half-way until it says go.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "MP4Bytes.h"

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&, LoopbackHttpServer&)>& routes) {
        // A client that goes away mid-response must not end the test process.
        std::signal(SIGPIPE, SIG_IGN);
        server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            std::lock_guard guard(lock_);
            paths_.push_back(request.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        routes(server_, *this);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the test server cannot listen on loopback");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is lost on a server whose loop has not started yet.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                thread_.join();
                throw std::runtime_error("the test server did not start");
            }
            std::this_thread::yield();
        }
    }
    ~LoopbackHttpServer() {
        open();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    // Paths of the requests answered so far.
    std::vector<std::string> paths() const {
        std::lock_guard guard(lock_);
        return paths_;
    }

    // Called from a route: waits (at most ten seconds) until the test opens the gate.
    void waitAtGate() {
        std::unique_lock lock(lock_);
        gateChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen_; });
    }
    void open() {
        {
            std::lock_guard guard(lock_);
            gateOpen_ = true;
        }
        gateChanged_.notify_all();
    }

    // A response of `total` bytes in 64 KiB pieces; the route waits at the gate
    // after `beforeGate` bytes. Records how many bytes the client accepted.
    httplib::Server::Handler gatedBody(std::size_t total, std::size_t beforeGate,
                                       std::string contentType = "video/mp4") {
        return [this, total, beforeGate, contentType](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                total, contentType,
                [this, total, beforeGate](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset == beforeGate) waitAtGate();
                    std::size_t limit = offset < beforeGate ? beforeGate : total;
                    std::string piece(std::min<std::size_t>(64 * 1024, limit - offset), '\x5a');
                    if (!sink.write(piece.data(), piece.size())) return false;
                    std::lock_guard guard(lock_);
                    sent_ = offset + piece.size();
                    return true;
                });
        };
    }
    std::size_t bytesSent() const {
        std::lock_guard guard(lock_);
        return sent_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex lock_;
    std::condition_variable gateChanged_;
    bool gateOpen_ = false;
    std::vector<std::string> paths_;
    std::size_t sent_ = 0;
};
