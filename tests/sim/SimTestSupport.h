#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Transcript.h"
#include "sim/Runner.h"
#include "sim/Session.h"

// A class to send messages to from scenario lines: "Widget" with a count.
//   +make                    a new widget
//   -initWithCount:(long)    refuses a negative count
//   -count (unsigned long), -ping (void, logs "ping <count>")
//   -area:(CGRect) (double), -scale:(double)by:(double) (double), -flip:(bool) (bool)
//   -echo:(id) (id), -frame (CGRect), -measure:(const char*) (unsigned long, 0 for NULL)
struct Widget : objc_object {
    long count = 0;
};
Class widgetClass();

// Runs scenario lines on a session without a host app.
class SessionTest : public ::testing::Test {
protected:
    SessionTest() { widgetClass(); }

    // Runs `line`, which must succeed.
    void run(const std::string& line) {
        sim::Outcome outcome = sim::runLine(session, line);
        ASSERT_EQ(outcome.status, sim::kOk) << line << ": " << outcome.message;
    }
    // Runs `line` and returns how it went.
    sim::Outcome attempt(const std::string& line) { return sim::runLine(session, line); }
    // The result line the last call added to the transcript.
    std::string lastLine() const {
        auto lines = platform::Transcript::shared().lines();
        return lines.empty() ? "" : lines.back();
    }

    sim::Session session;
};
