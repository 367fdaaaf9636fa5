#pragma once

// One HTTP(S) transfer over libcurl, on the calling thread: its body written
// straight to a file, or kept in memory. URL sessions run it on a thread of
// their transfer pool.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The last response head of a transfer (after redirects).
struct ResponseHead {
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    int64_t expectedLength = -1;                               // -1: unknown
    std::string url;                                           // where the body came from
    // The first header of this name (any case); empty when absent.
    std::string header(const std::string& name) const;
};

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // A response head is complete (also for error statuses).
    virtual void headReceived(const ResponseHead& head) = 0;
    // Bytes of the body have reached the file; `expected` is -1 when unknown.
    virtual void bodyProgress(int64_t written, int64_t expected) = 0;
    // Asked often, also while no data arrives: true ends the transfer.
    virtual bool shouldStop() = 0;
};

struct TransferResult {
    bool stopped = false;  // ended because shouldStop() said so
    long errorCode = 0;    // an NSURLError code; 0 when the body arrived whole
    std::string errorText;
    int64_t received = 0;
};

// What to ask for and how long to wait.
struct TransferRequest {
    std::string url;
    std::string method = "GET";
    // Seconds without any data (connecting included) before the transfer fails as timed out.
    double timeout = 60;
};

// The size of libcurl's receive buffer.
inline constexpr long kReceiveBufferBytes = 512 * 1024;

// Fetches `url` (http or https only) into `file`, which is created or emptied.
TransferResult downloadToFile(const std::string& url, const std::filesystem::path& file, TransferObserver& observer);

// Fetches the request's address (http or https only); the body is appended to `body`.
TransferResult fetchToMemory(const TransferRequest& request, std::vector<uint8_t>& body, TransferObserver& observer);

}  // namespace platform
