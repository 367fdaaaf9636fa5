// The system's authentication prompt, over everything the app shows, with
// the reason the app gave, while it waits for the owner's answer.

#include "Screen.h"
#include "platform/localauth/LAContext.h"

namespace sim {

namespace {

struct AuthPromptScreenPart : ScreenPart {
    AuthPromptScreenPart() { registerScreenPart(this); }
    int layer() const override { return 100; }

    void describe(std::vector<std::string>& lines) override {
        for (const std::string& reason : localauth::promptsShown()) lines.push_back("prompt: \"" + reason + "\"");
    }
} authPromptScreenPart;

}  // namespace

}  // namespace sim
