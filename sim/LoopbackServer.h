#pragma once

// The simulator's own web server: the examples folder over HTTP on the
// loopback address, so scenarios download feeds, images and media without a
// network. Started on first use; its base address is ${server} in scenario text.

#include <filesystem>
#include <memory>
#include <string>

namespace sim {

class LoopbackServer {
public:
    static LoopbackServer& shared();
    // "http://127.0.0.1:<port>", starting the server first when needed.
    std::string baseAddress();
    // Stops serving and waits for the server's threads; a later baseAddress() starts it again.
    void stop();
    ~LoopbackServer();

private:
    LoopbackServer() = default;
    struct Running;
    std::unique_ptr<Running> running_;
};

// The examples folder: installed beside the program, or else the source tree's.
std::filesystem::path examplesFolder();

}  // namespace sim
