#pragma once

// The simulator's own web server: the examples folder on the loopback
// address, over HTTP (its base address is ${server} in scenario text) and over
// HTTPS with a certificate made for the run, which the simulated device trusts
// and reaches under the feed host's name. Scenarios download feeds, images
// and media without a network. Started on first use; a path can be made to
// answer other bytes, hang up, or answer nothing.

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sim {

// The host of the library's hosted feeds, as the device resolves it to this server.
inline constexpr const char* kFeedHost = "feeds.vorl.example";

class LoopbackServer {
public:
    static LoopbackServer& shared();
    // "http://127.0.0.1:<port>", starting the server first when needed.
    std::string baseAddress();
    // Starts both servers when needed; from then on https://feeds.vorl.example leads to this one.
    void start();

    // From now on `path` answers `body` with `status` (on both servers).
    void answer(const std::string& path, std::string body, int status);
    // From now on a request for `path` is hung up on without an answer.
    void drop(const std::string& path);
    // From now on a request for `path` gets nothing until the client gives up or stalls are released.
    void stall(const std::string& path);
    // Hangs up on every stalled request (they end unanswered); later ones stall again.
    void releaseStalled();

    // Stops serving and waits for the server's threads; a later baseAddress() starts it again.
    void stop();
    ~LoopbackServer();

private:
    LoopbackServer() = default;
    struct Running;
    struct Answer;
    std::unique_ptr<Running> running_;

    std::mutex lock_;
    std::condition_variable stallsReleased_;
    unsigned long releaseRound_ = 0;
    bool stopping_ = false;  // stalls end at once while the server stops
    std::map<std::string, std::shared_ptr<const Answer>> answers_;
    std::shared_ptr<const Answer> answerFor(const std::string& path);
    void waitForRelease();
};

// The examples folder: installed beside the program or in <prefix>/share/vorl,
// or else the source tree's.
std::filesystem::path examplesFolder();

}  // namespace sim
