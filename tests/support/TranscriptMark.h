#pragma once

// The transcript lines added since a point in a test.

#include <string>
#include <vector>

#include "platform/foundation/Transcript.h"

class TranscriptMark {
public:
    TranscriptMark() : start_(platform::Transcript::shared().size()) {}

    // Moves the mark to the end of the transcript.
    void reset() { start_ = platform::Transcript::shared().size(); }
    std::vector<std::string> lines() const { return platform::Transcript::shared().since(start_); }
    // How many of the lines contain `text`.
    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    bool has(const std::string& text) const { return count(text) > 0; }

private:
    std::size_t start_;
};
