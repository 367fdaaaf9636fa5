/*
 * Runs one HTTP or HTTPS request through a libcurl easy handle and reports it as a TransferResult
 * with a Foundation URL error code. perform configures the handle and points three callbacks at
 * one Transfer record: onHeader builds and reports the ResponseHead, onBody passes each body piece
 * to the caller's keep and reports progress, and onTick checks cancellation and inactivity even
 * while no data arrives. downloadToFile and fetchToMemory differ only in keep.
 */
#include "URLTransfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <mutex>

#include "DeviceNetwork.h"
#include "platform/foundation/NSError.h"

namespace platform {

// Case-insensitive; the first match wins, and an absent header reads as empty, the same as an
// empty value.
std::string ResponseHead::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < key.size(); ++i)
            same =
                std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return {};
}

namespace {

using Clock = std::chrono::steady_clock;

// Shared by the callbacks through libcurl's user pointer; it lives on the caller's stack through
// perform.
struct Transfer {
    CURL* curl = nullptr;
    // Takes a piece of the body; false when it could not be kept.
    std::function<bool(const char*, std::size_t)> keep;
    TransferObserver* observer = nullptr;
    ResponseHead head;
    int64_t received = 0;
    // These flags record why a callback aborted, which libcurl's own result code does not tell.
    bool writeFailed = false;
    bool stopped = false;
    bool timedOut = false;
    // Longest gap between header or body callbacks before onTick ends the transfer.
    Clock::duration idleLimit{};
    Clock::time_point lastActivity = Clock::now();
};

std::string trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& t = *static_cast<Transfer*>(context);
    t.lastActivity = Clock::now();
    std::string line(data, size * count);
    // libcurl calls once per header line, including the status line and the blank line ending each
    // head. "HTTP/1.1 200 OK" gives status 200.
    if (line.starts_with("HTTP/")) {
        // A new head begins (after a redirect or an interim response).
        t.head = ResponseHead{};
        auto space = line.find(' ');
        if (space != std::string::npos) t.head.status = std::strtol(line.c_str() + space + 1, nullptr, 10);
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        t.head.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    } else if (trim(line).empty() && t.head.status >= 200) {
        curl_off_t length = -1;
        curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        t.head.expectedLength = length >= 0 ? length : -1;
        char* url = nullptr;
        curl_easy_getinfo(t.curl, CURLINFO_EFFECTIVE_URL, &url);
        t.head.url = url ? url : "";
        bool redirect = t.head.status >= 300 && t.head.status < 400 && !t.head.header("Location").empty();
        if (!redirect) t.observer->headReceived(t.head);
    }
    // Returning anything but the full size would make libcurl abort.
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& t = *static_cast<Transfer*>(context);
    // Checked before each piece is kept, so nothing more is written after a cancel; returning 0
    // makes libcurl abort.
    if (t.observer->shouldStop()) {
        t.stopped = true;
        return 0;
    }
    std::size_t total = size * count;
    t.lastActivity = Clock::now();
    if (!t.keep(data, total)) {
        t.writeFailed = true;
        return 0;
    }
    t.received += static_cast<int64_t>(total);
    // The running total, e.g. pieces of 16 and 8 bytes report 16 then 24.
    t.observer->bodyProgress(t.received, t.head.expectedLength);
    return total;
}

int onTick(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(context);
    if (t.observer->shouldStop()) {
        t.stopped = true;
        return 1;
    }
    // An inactivity limit, not a total one: with 60 s, a download that keeps receiving may run
    // longer than a minute.
    if (Clock::now() - t.lastActivity > t.idleLimit) {
        t.timedOut = true;
        return 1;
    }
    return 0;
}

long errorCodeFor(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
            return -1002;  // NSURLErrorUnsupportedURL
        case CURLE_URL_MALFORMAT:
            return NSURLErrorBadURL;
        case CURLE_COULDNT_RESOLVE_HOST:
            return -1003;  // NSURLErrorCannotFindHost
        case CURLE_COULDNT_CONNECT:
            return NSURLErrorCannotConnectToHost;
        case CURLE_OPERATION_TIMEDOUT:
            return NSURLErrorTimedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
            return NSURLErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
            return NSURLErrorSecureConnectionFailed;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return NSURLErrorNetworkConnectionLost;
        default:
            return NSURLErrorUnknown;
    }
}

// Runs one transfer; `t.keep` and `t.observer` are set by the caller.
TransferResult perform(const TransferRequest& request, Transfer& t) {
    static std::once_flag initialised;
    // curl_global_init runs once, before any pool thread creates a handle.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    // Seconds to milliseconds, at least 1: 0.5 gives 500, 0.0004 gives 1.
    auto timeoutMs = static_cast<long>(request.timeout * 1000);
    if (timeoutMs < 1) timeoutMs = 1;
    t.idleLimit = std::chrono::milliseconds(timeoutMs);
    t.curl = curl_easy_init();
    curl_easy_setopt(t.curl, CURLOPT_URL, request.url.c_str());
    // Only the network: an address from outside never reads or writes local files.
    curl_easy_setopt(t.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are followed inside libcurl, at most 16 and only to the same two protocols.
    curl_easy_setopt(t.curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.curl, CURLOPT_MAXREDIRS, 16L);
    // No signals for timeouts, as libcurl needs when handles run on several threads.
    curl_easy_setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(t.curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    if (request.method == "HEAD") {
        curl_easy_setopt(t.curl, CURLOPT_NOBODY, 1L);
    } else if (request.method == "POST") {
        // An empty body, announced as such: a server would otherwise wait for one.
        curl_easy_setopt(t.curl, CURLOPT_POSTFIELDS, "");
    } else if (request.method != "GET")
        curl_easy_setopt(t.curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(t.curl, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(t.curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(t.curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFOFUNCTION, &onTick);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFODATA, &t);
    // Turns on onTick; without it neither cancel nor the idle limit acts while no data arrives.
    curl_easy_setopt(t.curl, CURLOPT_NOPROGRESS, 0L);

    // The device's own routes and trusted certificates; peer and host checks stay on.
    curl_slist* connectTo = nullptr;
    for (const std::string& entry : DeviceNetwork::shared().connectTo()) connectTo = curl_slist_append(connectTo, entry.c_str());
    curl_easy_setopt(t.curl, CURLOPT_CONNECT_TO, connectTo);
    std::string certificates = DeviceNetwork::shared().trustedCertificates();
    if (!certificates.empty()) {
        // CURL_BLOB_NOCOPY makes libcurl read `certificates` in place, so the string must live
        // until curl_easy_perform returns.
        curl_blob blob{certificates.data(), certificates.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(t.curl, CURLOPT_CAINFO_BLOB, &blob);
        // The blob stands in for the system's bundle file; the system's folder of certificates still counts.
        curl_easy_setopt(t.curl, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    CURLcode code = curl_easy_perform(t.curl);
    curl_easy_cleanup(t.curl);
    // Freed only after cleanup, since the handle refers to the list during the transfer.
    curl_slist_free_all(connectTo);

    TransferResult result;
    result.received = t.received;
    result.stopped = t.stopped;
    // Callback causes are checked first because an abort from onBody or onTick surfaces as a
    // generic libcurl error; a connect timeout still arrives as CURLE_OPERATION_TIMEDOUT.
    if (t.stopped) {
        result.errorCode = NSURLErrorCancelled;
        result.errorText = "cancelled";
    } else if (t.timedOut || code == CURLE_OPERATION_TIMEDOUT) {
        result.errorCode = NSURLErrorTimedOut;
        result.errorText = "The request timed out.";
    } else if (t.writeFailed) {
        result.errorCode = NSURLErrorCannotCreateFile;
        result.errorText = "cannot write the download file";
    } else if (code != CURLE_OK) {
        result.errorCode = errorCodeFor(code);
        result.errorText = curl_easy_strerror(code);
    }
    return result;
}

}  // namespace

TransferResult downloadToFile(const std::string& url, const std::filesystem::path& file, TransferObserver& observer) {
    // Created or truncated, owner-only, and closed across exec.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        TransferResult result;
        result.errorCode = NSURLErrorCannotCreateFile;
        result.errorText = "cannot create the download file";
        return result;
    }
    Transfer t;
    t.observer = &observer;
    t.keep = [fd](const char* data, std::size_t size) {
        // write may take less than asked, so it loops; an error or a zero-byte write fails the
        // piece and aborts the transfer.
        for (std::size_t done = 0; done < size;) {
            ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    // A connection that delivers nothing for a minute has failed.
    TransferResult result = perform({.url = url, .method = "GET", .timeout = 60}, t);
    ::close(fd);
    return result;
}

TransferResult fetchToMemory(const TransferRequest& request, std::vector<uint8_t>& body, TransferObserver& observer) {
    Transfer t;
    t.observer = &observer;
    t.keep = [&body](const char* data, std::size_t size) {
        // Always accepts, so a memory transfer never ends with writeFailed.
        body.insert(body.end(), data, data + size);
        return true;
    };
    return perform(request, t);
}

}  // namespace platform
