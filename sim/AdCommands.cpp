// The app's ad machinery at work: every ad method of the app sent once, the
// way the app reaches it, and what came of it.

#include <map>

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "host/app/AdMethodCall.h"
#include "host/app/HostApp.h"

namespace sim {
namespace {

// Every argument is zero. Returns how the answer is counted.
std::string send(const host::AdMethod& m, bool* ranAppCode) {
    bool initialiser = m.behaviour.answer == host::AdAnswer::Initialised;
    std::vector<objc::Value> zeros(m.behaviour.signature->args.size());
    host::AdCall call = host::callAdMethod(m, zeros);
    *ranAppCode = call.hostCodeRan;
    const objc::Value& result = call.result;

    if (auto* object = std::get_if<objc::ObjectRef>(&result)) {
        if (!initialiser) return *object ? "object" : "nil";
        if (*object) return "initialised";
        return call.receiverSurvived ? "refused but kept" : "refused";
    }
    if (auto* answer = std::get_if<bool>(&result)) return *answer ? "YES" : "NO";
    return "no result";
}

void runAds(Session& session, const Args& args) {
    args.require(0);
    if (!session.app().launched()) throw CommandError("the app has not been launched");
    std::map<std::string, int> answers;
    int sent = 0, ran = 0;
    for (const host::AdMethod& m : host::adMethods()) {
        bool ranAppCode = false;
        ++answers[send(m, &ranAppCode)];
        ++sent;
        ran += ranAppCode;
    }
    std::string summary;
    for (auto& [answer, count] : answers)
        summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + answer;
    session.show("ads: " + std::to_string(sent) + " sent, " + std::to_string(ran) +
                 " ran the app's code; answers: " + summary);
}

CommandRegistration adsCommand(
    "ads", "", "sends every ad method of the app once; shows how many ran the app's code and their answers", &runAds);

}  // namespace
}  // namespace sim
