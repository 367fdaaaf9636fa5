/*
 * Sets up the app's folders from its bundle's Info.plist, and names, recognizes and removes the
 * platform's temporary files. `configure` must run before the path accessors, since they all
 * derive from `app`. Temporary names come in two shapes, each carrying the pid that made the file.
 * `temporaryOwner` parses that pid, `processEnded` probes it with kill(pid, 0), and only files
 * whose process is gone are swept. `writeFileAtomically` makes names of the first shape, so a file
 * it leaves behind after a crash is removed at the next `configure`.
 */
#include "Containers.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "NSArray.h"
#include "NSDictionary.h"
#include "NSString.h"
#include "PropertyList.h"

namespace platform {

namespace {

std::string infoText(NSDictionary* info, std::string_view key) {
    id value = info->find(key);
    // A missing or non-string value gives an empty text, which `configure` rejects as no name.
    return objc::as<NSString>(value) ? objc::textOf(value) : std::string();
}

std::string firstAppGroup(NSDictionary* info) {
    auto* groups = objc::as<NSArray>(info->find("com.apple.security.application-groups"));
    // Only the first entry counts: a non-string first entry means no group, even when later
    // entries are strings.
    if (!groups || groups->items.empty() || !objc::as<NSString>(groups->items.front().get())) return {};
    return objc::textOf(groups->items.front().get());
}

}  // namespace

Containers& Containers::shared() {
    // Allocated and never deleted, so it stays usable while static destructors run.
    static auto* containers = new Containers;
    return *containers;
}

void Containers::configure(const std::filesystem::path& root, const std::filesystem::path& bundlePath) {
    objc::ObjectRef plist = plist::readFile(bundlePath / "Info.plist", false);
    auto* dict = objc::as<NSDictionary>(plist.get());
    std::string name = dict ? infoText(dict, "CFBundleName") : "";
    std::string identifier = dict ? infoText(dict, "CFBundleIdentifier") : "";
    // Both name files on disk: without them the app's data has no place.
    if (name.empty() || identifier.empty() || name.find('/') != std::string::npos ||
        identifier.find('/') != std::string::npos)
        throw std::runtime_error("the app bundle " + bundlePath.string() +
                                 " has no Info.plist naming the app (CFBundleName, CFBundleIdentifier)");
    // Fields are assigned only after the check above, so a throw leaves an earlier configuration
    // as it was.
    dataRoot = root;
    bundle = bundlePath;
    info = plist;
    bundleIdentifier = identifier;
    appGroup = firstAppGroup(dict);
    app = root / "Containers" / "Data" / "Application" / name;
    group = appGroup.empty() ? std::filesystem::path() : root / "Containers" / "Shared" / "AppGroup" / appGroup;
    std::error_code ec;
    // Failures are ignored; `ec` is never checked.
    for (auto& dir : {documents(), preferences(), tmp(), app / "Library" / "Caches"})
        std::filesystem::create_directories(dir, ec);
    removeAbandonedTemporaries(app);
    if (!group.empty()) {
        std::filesystem::create_directories(group / "Library" / "Preferences", ec);
        removeAbandonedTemporaries(group);
    }
}

std::filesystem::path Containers::groupContainer(const std::string& identifier) const {
    // An empty identifier never matches, so an app without a group gets an empty path for every
    // request.
    return !identifier.empty() && identifier == appGroup ? group : std::filesystem::path();
}

namespace {

constexpr const char* kTemporaryPrefix = "Download_";

// Reads decimal digits at `at`; false when there are none.
bool readNumber(const std::string& text, std::size_t& at, unsigned long& value) {
    std::size_t start = at;
    value = 0;
    // Stops after 12 digits; with a 13-digit run the next character is still a digit, so the
    // caller's check for a '.' or '_' fails.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 12)
        value = value * 10 + static_cast<unsigned long>(text[at++] - '0');
    return at > start;
}

bool processEnded(unsigned long pid) {
    // Pid 0 would signal the whole process group, and a value past pid_t's positive range would
    // turn negative once cast, so both count as ended.
    if (pid == 0 || pid > 0x7fffffff) return true;
    if (static_cast<pid_t>(pid) == ::getpid()) return false;
    // Signal 0 only tests existence; EPERM means the process exists under another user, so only
    // ESRCH counts as ended.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The process of `<name>.tmp.<pid>.<n>`, or of `<prefix>_<pid>_<n>.tmp...`; 0 for any other name.
unsigned long temporaryOwner(const std::string& name) {
    unsigned long pid = 0, n = 0;
    // `rfind` takes the last ".tmp.", and `mark > 0` demands a name before it:
    // "prefs.plist.tmp.4242.7" yields pid 4242.
    if (auto mark = name.rfind(".tmp."); mark != std::string::npos && mark > 0) {
        std::size_t at = mark + 5;
        if (readNumber(name, at, pid) && at < name.size() && name[at] == '.' && readNumber(name, ++at, n) &&
            at == name.size())
            return pid;
    }
    // Only the platform's own prefix: a user's file may look alike.
    if (!name.starts_with(kTemporaryPrefix)) return 0;
    std::size_t at = std::strlen(kTemporaryPrefix);
    if (!readNumber(name, at, pid)) return 0;
    if (at >= name.size() || name[at] != '_' || !readNumber(name, ++at, n)) return 0;
    // Anything may follow ".tmp", so "Download_12_3.tmp.part" yields pid 12.
    return name.compare(at, 4, ".tmp") == 0 ? pid : 0;
}

}  // namespace

std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    // The atomic counter gives each call in this process its own n; the pid keeps names of
    // different processes apart.
    return kTemporaryPrefix + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".tmp";
}

bool isTemporaryName(const std::string& name) { return temporaryOwner(name) != 0; }

bool isAbandonedTemporary(const std::string& name) {
    unsigned long pid = temporaryOwner(name);
    return pid != 0 && processEnded(pid);
}

void removeAbandonedTemporaries(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> abandoned;
    // Paths are gathered first and removed afterwards, so removals never disturb the walk; an
    // error ends the walk but keeps what was found.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && isAbandonedTemporary(it->path().filename().string()))
            abandoned.push_back(it->path());
    for (const fs::path& path : abandoned) fs::remove(path, ec);
}

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    // The temporary sits beside the target, so the rename stays on one filesystem.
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
    // The data reaches the disk before the rename makes it visible under `path`.
    ok = ok && ::fsync(fd) == 0;
    // `close` is evaluated first, so the descriptor is released even after an earlier failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    // A failed attempt removes its temporary, leaving `path` as it was.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace platform
