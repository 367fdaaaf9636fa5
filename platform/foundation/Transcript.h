#pragma once

// What the process shows the outside world, one line at a time: console lines
// (NSLog, standard output), host events, screen changes. The simulator prints
// it and checks expectations against it.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace platform {

class Transcript {
public:
    static Transcript& shared();
    void add(std::string line);
    std::vector<std::string> lines() const;
    std::size_t size() const;
    // Lines from `from` on.
    std::vector<std::string> since(std::size_t from) const;
    // Called with every new line (the simulator echoes them).
    void setEcho(std::function<void(const std::string&)> echo);
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> echo_;
};

// A console line, as NSLog writes it.
void NSLog(const std::string& message);
// A line the process writes to standard output.
void printLine(const std::string& message);
// The host's own implementation of `-[className selector]` (or `+[...]`) has run.
void recordHostCall(const char* className, SEL cmd, bool classMethod = false);

// Named traces the simulator can switch on (e.g. "startup": each start-up step's name).
void setTracing(const std::string& topic, bool on);
bool tracing(const std::string& topic);
// Adds "<topic>: <line>" to the transcript when that trace is on.
void trace(const std::string& topic, const std::string& line);

}  // namespace platform
