#pragma once

// What the process shows the outside world, one line at a time: console lines
// (NSLog, standard output), host events, screen changes. The simulator prints
// it and checks expectations against it.

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace platform {

// Lines are numbered from 0 in the order they were added, for the life of the
// process. A reader that will never look before some line says so with
// forgetBefore(), and the lines before it are let go of, so that a long run
// keeps only what can still be looked at.
class Transcript {
public:
    static Transcript& shared();
    void add(std::string line);
    // The lines still kept.
    std::vector<std::string> lines() const;
    // How many lines were ever added: the number the next one gets.
    std::size_t size() const;
    // The kept lines numbered `from` on; `next`, when given, gets the number after them.
    std::vector<std::string> since(std::size_t from, std::size_t* next = nullptr) const;
    // Lets go of the lines numbered before `position`.
    void forgetBefore(std::size_t position);
    // Called with every new line (the simulator echoes them).
    void setEcho(std::function<void(const std::string&)> echo);
    // Lets go of every line kept.
    void clear();

private:
    mutable std::mutex lock_;
    std::deque<std::string> lines_;
    std::size_t first_ = 0;  // the number of lines_.front()
    std::function<void(const std::string&)> echo_;
};

// A console line, as NSLog writes it.
void NSLog(const std::string& message);
// A line the process writes to standard output.
void printLine(const std::string& message);

// Named traces the simulator can switch on (e.g. "startup": each start-up step's name).
void setTracing(const std::string& topic, bool on);
bool tracing(const std::string& topic);
// Adds "<topic>: <line>" to the transcript when that trace is on.
void trace(const std::string& topic, const std::string& line);

}  // namespace platform
