#include "DefaultsJournal.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "NSNumber.h"
#include "PropertyList.h"
#include "StoredFile.h"
#include "Transcript.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

enum Kind : uint8_t { kRemoved = 0, kNo = 1, kYes = 2, kPropertyList = 3 };

constexpr std::size_t kLengthSize = 4, kChecksumSize = 4;
constexpr std::size_t kBodyHead = 1 + 4;  // kind, key length
// Far more than any key and value the defaults hold; a larger length is damage.
constexpr std::size_t kLargestBody = std::size_t{1} << 30;
// Segment numbers stay far from overflowing whatever names are found beside the file.
constexpr uint64_t kLastSegment = uint64_t{1} << 50;

void putWord(std::string& out, uint32_t word) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((word >> (8 * i)) & 0xFF);
}

uint32_t wordAt(std::string_view bytes, std::size_t at) {
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return word;
}

uint32_t checksum(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Appends the changes of a segment's sound records, in order, up to the first
// record that is cut short or damaged.
void readSegment(std::string_view bytes, std::vector<DefaultsJournal::Change>& out) {
    for (std::size_t at = 0; bytes.size() - at >= kLengthSize + kChecksumSize;) {
        std::size_t length = wordAt(bytes, at);
        if (length < kBodyHead || length > bytes.size() - at - kLengthSize - kChecksumSize) return;
        std::string_view body = bytes.substr(at + kLengthSize, length);
        if (wordAt(bytes, at + kLengthSize + length) != checksum(body)) return;
        auto kind = static_cast<uint8_t>(body[0]);
        std::size_t keyLength = wordAt(body, 1);
        if (keyLength > body.size() - kBodyHead) return;
        std::string key(body.substr(kBodyHead, keyLength));
        std::string_view rest = body.substr(kBodyHead + keyLength);
        if (kind != kPropertyList && !rest.empty()) return;
        if (kind > kPropertyList) return;
        objc::ObjectRef value;
        if (kind == kNo || kind == kYes) value = NSNumber::make(kind == kYes);
        if (kind == kPropertyList && !(value = plist::parse(std::string(rest), false))) return;
        out.push_back({std::move(key), std::move(value)});
        at += kLengthSize + length + kChecksumSize;
    }
}

}  // namespace

DefaultsJournal::DefaultsJournal(fs::path file) : file_(std::move(file)) {}

DefaultsJournal::~DefaultsJournal() { close(); }

fs::path DefaultsJournal::segment(uint64_t number) const {
    fs::path path = file_;
    path += ".journal." + std::to_string(number);
    return path;
}

std::vector<DefaultsJournal::Change> DefaultsJournal::replay() {
    const std::string prefix = file_.filename().string() + ".journal.";
    std::vector<uint64_t> found;
    std::error_code ec;
    for (fs::directory_iterator it(file_.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::string_view digits = std::string_view(name).substr(prefix.size());
        uint64_t number = 0;
        auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Only the names segments take (no sign, no leading zeros): anything else is not ours.
        if (error == std::errc() && last == digits.data() + digits.size() && number < kLastSegment &&
            std::to_string(number) == digits)
            found.push_back(number);
    }
    std::sort(found.begin(), found.end());
    std::vector<Change> changes;
    for (uint64_t number : found) {
        stored::Contents contents = stored::read(segment(number));
        if (contents.status == stored::Status::Unreadable) {
            stored::setAside(segment(number), "A user defaults journal");
            continue;
        }
        if (contents.status == stored::Status::Read) readSegment(contents.bytes, changes);
        segments_.push_back(number);
    }
    next_ = found.empty() ? 0 : found.back() + 1;
    return changes;
}

bool DefaultsJournal::appendBool(std::string_view key, bool on) { return append(on ? kYes : kNo, key, {}); }

bool DefaultsJournal::appendValue(std::string_view key, const std::string* plist) {
    return plist ? append(kPropertyList, key, *plist) : append(kRemoved, key, {});
}

bool DefaultsJournal::append(uint8_t kind, std::string_view key, std::string_view plist) {
    auto failed = [&](const std::string& why) {
        if (!failing_)
            NSLog("user defaults: a change could not be kept in the journal beside " + file_.string() + " (" + why +
                  "); it is kept at the next save");
        failing_ = true;
        return false;
    };
    std::size_t bodyLength = kBodyHead + key.size() + plist.size();
    if (bodyLength > kLargestBody) return failed("too large");
    std::string record;
    record.reserve(kLengthSize + bodyLength + kChecksumSize);
    putWord(record, static_cast<uint32_t>(bodyLength));
    record += static_cast<char>(kind);
    putWord(record, static_cast<uint32_t>(key.size()));
    record += key;
    record += plist;
    putWord(record, checksum(std::string_view(record).substr(kLengthSize)));

    // A new segment, never one that is there already (a name taken since the load is passed over).
    for (int tries = 0; fd_ < 0; ++tries) {
        fd_ = ::open(segment(next_).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            segments_.push_back(next_++);
            size_ = 0;
        } else if (errno == EEXIST && tries < 8) {
            ++next_;
        } else {
            return failed(std::strerror(errno));
        }
    }
    // One write: once it returns, the record outlives the process.
    ssize_t written = ::write(fd_, record.data(), record.size());
    if (written == static_cast<ssize_t>(record.size())) {
        size_ += written;
        failing_ = false;
        return true;
    }
    std::string why = written < 0 ? std::strerror(errno) : "written in part";
    // A part of a record must not stand before the next one: cut it off, or leave the segment.
    if (written > 0 && ::ftruncate(fd_, size_) != 0) close();
    return failed(why);
}

uint64_t DefaultsJournal::beginFold() {
    close();
    return next_;
}

void DefaultsJournal::endFold(uint64_t mark) {
    // Oldest first, stopping at one that will not go: what is left is always
    // the latest changes, which replay over the new file to its own values.
    while (!segments_.empty() && segments_.front() < mark) {
        std::error_code ec;
        fs::remove(segment(segments_.front()), ec);
        if (ec) return;
        segments_.erase(segments_.begin());
    }
}

void DefaultsJournal::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
