/*
 * Keeps a process-wide numbered log of lines with an optional echo, plus a list of switchable
 * trace topics that decides which trace() lines get in. All Transcript state sits behind one
 * mutex; the trace list has its own.
 */
#include "Transcript.h"

#include <algorithm>

namespace platform {

Transcript& Transcript::shared() {
    // Allocated and never destroyed, so lines can still be added from other static destructors.
    static auto* transcript = new Transcript;
    return *transcript;
}

void Transcript::add(std::string line) {
    std::function<void(const std::string&)> echo;
    {
        std::lock_guard guard(lock_);
        lines_.push_back(line);
        // The echo is copied under the lock and called outside it, so an echo that adds lines or
        // reads the transcript does not deadlock on the non-recursive mutex.
        echo = echo_;
    }
    if (echo) echo(line);
}

std::vector<std::string> Transcript::lines() const {
    std::lock_guard guard(lock_);
    return {lines_.begin(), lines_.end()};
}

std::size_t Transcript::size() const {
    std::lock_guard guard(lock_);
    return first_ + lines_.size();
}

std::vector<std::string> Transcript::since(std::size_t from, std::size_t* next) const {
    std::lock_guard guard(lock_);
    if (next) *next = std::max(from, first_ + lines_.size());
    std::size_t skip = from > first_ ? from - first_ : 0;
    if (skip >= lines_.size()) return {};
    return {lines_.begin() + static_cast<long>(skip), lines_.end()};
}

void Transcript::forgetBefore(std::size_t position) {
    std::lock_guard guard(lock_);
    // Stops once nothing is kept, so first_ never passes the number the next line gets.
    while (first_ < position && !lines_.empty()) {
        lines_.pop_front();
        ++first_;
    }
}

void Transcript::setEcho(std::function<void(const std::string&)> echo) {
    std::lock_guard guard(lock_);
    echo_ = std::move(echo);
}

void Transcript::clear() {
    std::lock_guard guard(lock_);
    // first_ moves on rather than back to zero, so line numbers stay unique after a clear.
    first_ += lines_.size();
    lines_.clear();
}

void NSLog(const std::string& message) { Transcript::shared().add("console: " + message); }
void printLine(const std::string& message) { Transcript::shared().add("console: " + message); }

namespace {
std::mutex& traceLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::vector<std::string>& traces() {
    static auto* list = new std::vector<std::string>;
    return *list;
}
}  // namespace

void setTracing(const std::string& topic, bool on) {
    std::lock_guard guard(traceLock());
    // Erasing first keeps each topic in the list at most once.
    std::erase(traces(), topic);
    if (on) traces().push_back(topic);
}

bool tracing(const std::string& topic) {
    std::lock_guard guard(traceLock());
    return std::find(traces().begin(), traces().end(), topic) != traces().end();
}

void trace(const std::string& topic, const std::string& line) {
    if (tracing(topic)) Transcript::shared().add(topic + ": " + line);
}

namespace {
// Runtime warnings (the hooking call's among them) are console lines too.
struct RouteRuntimeLog {
    RouteRuntimeLog() {
        objc_setLogSink([](const std::string& line) { NSLog(line); });
    }
} routeRuntimeLog;
}  // namespace

}  // namespace platform
