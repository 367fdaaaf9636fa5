#include "Containers.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace platform {

Containers& Containers::shared() {
    static auto* containers = new Containers;
    return *containers;
}

void Containers::configure(const std::filesystem::path& root, const std::filesystem::path& bundlePath) {
    dataRoot = root;
    bundle = bundlePath;
    app = root / "Containers" / "Data" / "Application" / "Facebook";
    group = root / "Containers" / "Shared" / "AppGroup" / kAppGroup;
    std::error_code ec;
    for (auto& dir : {documents(), preferences(), tmp(), app / "Library" / "Caches", group / "Library" / "Preferences"})
        std::filesystem::create_directories(dir, ec);
}

std::filesystem::path Containers::groupContainer(const std::string& identifier) const {
    return identifier == kAppGroup && !group.empty() ? group : std::filesystem::path();
}

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    temp += ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace platform
