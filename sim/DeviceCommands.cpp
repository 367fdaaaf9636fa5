// Device settings the screens read while the app runs: its appearance, the
// accessibility switch for transparency, which apps' addresses it opens, and
// how it authenticates its owner.

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "platform/device/Device.h"

namespace sim {
namespace {

// Device::set checks the text for the named field. When it refuses, its error message becomes the
// CommandError, so the commands below do no checking of their own.
void setField(Session& session, const Args& args, const char* field) {
    args.require(1);
    std::string error;
    if (!platform::Device::shared().set(field, session.text(args[0]), &error)) throw CommandError(error);
}

// Each of these commands differs only in the field name it passes, and the names match the command
// words after "device".
void appearance(Session& session, const Args& args) { setField(session, args, "appearance"); }
void reduceTransparency(Session& session, const Args& args) { setField(session, args, "reduce-transparency"); }
void passcode(Session& session, const Args& args) { setField(session, args, "passcode"); }
void biometry(Session& session, const Args& args) { setField(session, args, "biometry"); }
void authAnswer(Session& session, const Args& args) { setField(session, args, "auth-answer"); }

// Takes any number of schemes, and zero clears the list. Each call replaces the whole list rather
// than adding to it.
void apps(Session& session, const Args& args) {
    std::vector<std::string> schemes;
    for (std::size_t i = 0; i < args.size(); ++i) schemes.push_back(session.text(args[i]));
    platform::Device::shared().installedSchemes = std::move(schemes);
}

CommandRegistration appearanceCommand("device appearance", "light|dark",
                                      "sets the device's appearance; views show it at their next draw", &appearance);
CommandRegistration reduceTransparencyCommand("device reduce-transparency", "on|off",
                                              "switches the device's reduce-transparency setting", &reduceTransparency);
CommandRegistration passcodeCommand("device passcode", "on|off",
                                    "whether a passcode is set; without one the owner cannot be authenticated",
                                    &passcode);
CommandRegistration biometryCommand("device biometry", "none|touch|face|<number>",
                                    "the biometry the device reports (a number: that raw value)", &biometry);
// The answer is stored now and used at every later prompt, until another auth-answer replaces it.
CommandRegistration authAnswerCommand("device auth-answer", "<answer>",
                                      "the owner's answer at every prompt from now on, read when the prompt is "
                                      "answered (1 s after it appears): success, failed, cancel, "
                                      "fallback, system-cancel, passcode-not-set, not-available, not-enrolled, "
                                      "lockout, app-cancel, invalid-context, no-error or other-domain",
                                      &authAnswer);
// The installed schemes decide which addresses the app can open, apart from http and https.
CommandRegistration appsCommand("device apps", "<scheme>...",
                                "the URL schemes of the installed apps (http and https always open)", &apps);

}  // namespace
}  // namespace sim
