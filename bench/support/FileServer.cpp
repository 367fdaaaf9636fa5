/*
 * Serves one file over HTTP on a loopback port that the kernel picks. The constructor listens and
 * starts a thread running serve, which handles connections one at a time and answers each with the
 * same 200 response. The destructor shuts the listener down, so accept fails, serve returns and
 * join completes.
 */
#include "FileServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

FileServer::FileServer(std::filesystem::path file) : file_(std::move(file)) {
    // With SIGPIPE ignored, a client that hangs up mid-send makes write or sendfile fail instead
    // of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at zero so that bind picks a free one; getsockname then reads it back into
    // port_.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

FileServer::~FileServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
}

std::string FileServer::url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

// One connection at a time: read the request head, send the head and the file, close.
void FileServer::serve() {
    for (;;) {
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        std::string request;
        char buffer[4096];
        // Reads until the blank line that ends the head. The request is never parsed, so the name
        // given to url() does not change what is sent.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        off_t size = static_cast<off_t>(std::filesystem::file_size(file_));
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " + std::to_string(size) +
                           "\r\nConnection: close\r\n\r\n";
        bool ok = ::write(client, head.data(), head.size()) == static_cast<ssize_t>(head.size());
        for (off_t offset = 0; ok && offset < size;)
            ok = ::sendfile(client, fd, &offset, static_cast<std::size_t>(size - offset)) > 0;
        ::close(fd);
        ::close(client);
    }
}
