#pragma once

// A minimal HTTP server on 127.0.0.1 that answers every GET with one file,
// sent by the kernel (sendfile), so that a download benchmark measures the
// client and not the server.

#include <filesystem>
#include <string>
#include <thread>

class FileServer {
public:
    explicit FileServer(std::filesystem::path file);
    ~FileServer();
    std::string url(const std::string& name) const;

private:
    void serve();
    std::filesystem::path file_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};
