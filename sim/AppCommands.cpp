// Commands that drive the host process: the device it runs on, its launch,
// its moves between background and foreground, and the passing of time.

#include <algorithm>
#include <array>
#include <string_view>

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "Values.h"
#include "host/app/HostApp.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Transcript.h"

namespace sim {
namespace {

// The screens take their size, and the app its system, when the app launches.
bool fixedAtLaunch(const std::string& field) { return field == "system" || field == "idiom"; }

// With no arguments this lists every field; otherwise it needs exactly two, a field and a value.
void device(Session& session, const Args& args) {
    if (args.size() == 0) {
        for (const auto& field : platform::Device::shared().fields())
            session.show("device: " + field.name + " = " + field.value + " (" + field.choices +
                         (fixedAtLaunch(field.name) ? "; before launch only)" : ")"));
        return;
    }
    args.require(2);
    std::string field = session.text(args[0]);
    // The apps field is refused here with its usage line, even with a single scheme.
    if (field == "apps") throw CommandError("usage: device apps <scheme>...");
    // system and idiom are refused once the app has launched, since the app has already read them.
    if (fixedAtLaunch(field) && session.launched())
        throw CommandError("device " + field + " must come before launch: the app has read it already");
    std::string error;
    // When the device refuses without giving a reason, a generic message is used instead.
    if (!platform::Device::shared().set(field, session.text(args[1]), &error))
        throw CommandError(error.empty() ? "the device refused that setting" : error);
}

// What the process traces: the library's start-up steps, and each request a URL session starts.
constexpr std::array<std::string_view, 2> kTraceTopics = {"network", "startup"};

void trace(Session& session, const Args& args) {
    args.require(1);
    const std::string& topic = args.word(0, "a trace topic");
    // An unknown topic is refused with the known ones listed, for example "unknown trace topic 'x'
    // (known: network, startup)".
    if (std::find(kTraceTopics.begin(), kTraceTopics.end(), topic) == kTraceTopics.end()) {
        std::string known;
        for (std::string_view name : kTraceTopics) known += (known.empty() ? "" : ", ") + std::string(name);
        throw CommandError("unknown trace topic '" + topic + "' (known: " + known + ")");
    }
    // Start-up steps run during launch; switched on later the trace would show nothing.
    if (topic == "startup" && session.app().launched()) throw CommandError("trace startup must come before launch");
    platform::setTracing(topic, true);
}

void launch(Session& session, const Args& args) {
    args.require(0);
    host::HostApp& app = session.app();
    // A second launch is refused, so the app launches at most once per session.
    if (app.launched()) throw CommandError("the app has already been launched");
    std::string error;
    if (!app.launch(&error)) throw CommandError("launch failed: " + error);
}

// Shared guard: background and foreground are refused until the app has launched.
host::HostApp& launchedApp(Session& session) {
    host::HostApp& app = session.app();
    if (!app.launched()) throw CommandError("the app has not been launched");
    return app;
}

void background(Session& session, const Args& args) {
    args.require(0);
    launchedApp(session).enterBackground();
}

void foreground(Session& session, const Args& args) {
    args.require(0);
    launchedApp(session).enterForeground();
}

void wait(Session&, const Args& args) {
    args.require(1);
    std::optional<objc::Value> literal = parseLiteral(args.word(0, "a number of seconds"));
    // The default of -1 stays for any word that is neither an integer nor a floating literal, so
    // such a word is refused.
    double seconds = -1;
    if (literal && std::holds_alternative<long>(*literal)) seconds = static_cast<double>(std::get<long>(*literal));
    if (literal && std::holds_alternative<double>(*literal)) seconds = std::get<double>(*literal);
    // Written as !(seconds >= 0) so that NaN is refused too. "wait 2" becomes 2.0 seconds; "wait
    // -1" and "wait abc" are refused.
    if (!(seconds >= 0)) throw CommandError("wait takes a number of seconds, 0 or more");
    auto& queue = platform::MainQueue::shared();
    queue.advance(seconds);  // refuses a wait past the clock's end, as a bad argument
    // After the clock moves on, settle waits for the work that fell due and any work still in
    // flight.
    queue.settle();
}

// Each registration object adds its command while static objects are initialised, before any
// command runs.
CommandRegistration deviceCommand("device", "[<field> <value>]",
                                  "alone, lists every field of the simulated device with its value and choices; "
                                  "else sets one: system <version> (16.0) and idiom phone|pad (the screen is 390 by "
                                  "844 points at 3 pixels a point on the phone, 820 by 1180 at 2 on the pad) before "
                                  "launch, photos notDetermined|restricted|denied|authorized, photos-answer allow|deny",
                                  &device);
CommandRegistration traceCommand("trace", "<topic>", "switches a trace on: network, or startup (before launch)",
                                 &trace);
CommandRegistration launchCommand("launch", "", "loads the injected library and launches the app", &launch);
CommandRegistration backgroundCommand("background", "", "sends the app to the background", &background);
CommandRegistration foregroundCommand("foreground", "", "brings the app back to the foreground", &foreground);
CommandRegistration waitCommand("wait", "<seconds>",
                                "moves the clock on, runs what falls due and waits for work in flight", &wait);

}  // namespace
}  // namespace sim
