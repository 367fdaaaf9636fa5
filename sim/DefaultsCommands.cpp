// Commands on the host's standard user defaults, which survive between runs
// that share a data folder.

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSUserDefaults.h"

namespace sim {
namespace {

// Accepts only the exact lowercase words; a quoted "on" is already refused by word().
bool onOff(const Args& args, std::size_t i) {
    const std::string& word = args.word(i, "on or off");
    if (word == "on") return true;
    if (word == "off") return false;
    throw CommandError("expected on or off, got '" + word + "'");
}

void set(Session& session, const Args& args) {
    args.require(2);
    std::string key = session.text(args[0]);
    objc::Ref<NSNumber> value = NSNumber::make(onOff(args, 1));
    NSUserDefaults::standard().setObject(key, value.get());
}

void unset(Session& session, const Args& args) {
    args.require(1);
    std::string key = session.text(args[0]);
    // Storing null removes the key, as the command's help says, so expect default then finds it
    // absent.
    NSUserDefaults::standard().setObject(key, nullptr);
}

void expectDefault(Session& session, const Args& args) {
    args.require(2);
    std::string key = session.text(args[0]);
    const std::string& want = args.word(1, "on, off or absent");
    // Checked before reading the defaults, so a misspelt word is a CommandError rather than a
    // failed expectation.
    if (want != "on" && want != "off" && want != "absent")
        throw CommandError("expected on, off or absent, got '" + want + "'");
    auto& defaults = NSUserDefaults::standard();
    // Presence is tested first, so a missing key reports absent and never reaches boolForKey.
    std::string found = !defaults.objectForKey(key) ? "absent" : defaults.boolForKey(key) ? "on" : "off";
    if (found != want) throw ExpectationFailed("expected default " + key + " " + want + ", found " + found);
}

CommandRegistration setCommand("set", "<key> on|off", "stores a boolean in the app's user defaults", &set);
CommandRegistration unsetCommand("unset", "<key>", "removes a key from the app's user defaults", &unset);
CommandRegistration expectDefaultCommand("expect default", "<key> on|off|absent",
                                         "checks a boolean in the app's user defaults", &expectDefault);

}  // namespace
}  // namespace sim
