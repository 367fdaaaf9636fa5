#pragma once

// The user defaults' changes since their file was last written, kept so that
// a change survives the process being killed the moment after it is made. Each
// change is one record appended to a journal segment beside the file
// (`<file>.journal.<n>`) with a single write: once that returns, the system
// keeps it even if the process dies (a kill needs no flush). A fold writes the
// file without ever leaving it half written: it starts a new segment, writes
// the file from a snapshot that holds every older segment's changes, then
// removes those segments, oldest first, so what is left replays over the new
// file to the same values. At load the segments are replayed over the file in
// order; a record cut short or damaged ends its segment's replay.
//
// Record: length (4 bytes, little-endian), body, CRC-32 of the body (4 bytes).
// Body: kind (removed, NO, YES, or a binary property list), key length (4
// bytes), key, and the property list's bytes for that kind.
//
// Not locked: the owner orders appends with its changes, and folds.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace platform {

class DefaultsJournal {
public:
    struct Change {
        std::string key;
        objc::ObjectRef value;  // nil: removed
    };

    explicit DefaultsJournal(std::filesystem::path file);
    ~DefaultsJournal();
    DefaultsJournal(const DefaultsJournal&) = delete;
    DefaultsJournal& operator=(const DefaultsJournal&) = delete;

    // The changes the segments beside the file hold, oldest first.
    std::vector<Change> replay();

    // False when the record could not be written (said once on the console).
    bool appendBool(std::string_view key, bool on);
    // `plist`: the value as a binary property list; nullptr for a removal.
    bool appendValue(std::string_view key, const std::string* plist);

    // True while some segment may hold changes the file does not.
    bool pending() const { return !segments_.empty(); }
    // Later appends go to a new segment; returns a mark for endFold.
    uint64_t beginFold();
    // The file now holds every change made before beginFold: the segments up to `mark` go.
    void endFold(uint64_t mark);
    // Lets go of the open segment (the next append opens a new one).
    void close();

private:
    bool append(uint8_t kind, std::string_view key, std::string_view plist);
    std::filesystem::path segment(uint64_t number) const;

    std::filesystem::path file_;
    std::vector<uint64_t> segments_;  // that may exist on disk, oldest first (the open one last)
    uint64_t next_ = 0;               // the number the next segment takes
    int fd_ = -1;                     // the segment appends go to
    off_t size_ = 0;                  // its length, all whole records
    bool failing_ = false;            // a failed append has been reported
};

}  // namespace platform
