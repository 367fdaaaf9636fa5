// The app's ad machinery at work: every ad method of the app sent once, the
// way the app reaches it, and what came of it.

#include <map>

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "host/app/HostApp.h"
#include "host/frameworks/FBSharedFramework/AdClasses.h"
#include "platform/foundation/Transcript.h"

namespace sim {
namespace {

std::string hostEvent(const host::AdMethod& m) {
    return std::string("host: ") + (m.level == host::AdLevel::Class ? "+[" : "-[") + m.className + " " + m.selector +
           "]";
}

// Class methods go to the class, instance methods (initialisers too) to a
// fresh allocation; every argument is zero. Returns how the answer is counted.
std::string send(const host::AdMethod& m, bool* ranAppCode) {
    Class cls = objc::requireClass(m.className);
    std::size_t mark = platform::Transcript::shared().size();
    bool initialiser = m.behaviour.answer == host::AdAnswer::Initialised;
    objc::ObjectRef receiver =
        m.level == host::AdLevel::Class ? objc::ObjectRef(cls) : objc::send<objc::ObjectRef>(cls, SEL_("alloc"));
    objc::WeakRef<objc_object> allocation(receiver.get());
    std::vector<objc::Value> zeros(m.behaviour.signature->args.size());
    objc::Value result = objc::sendDynamic(receiver, sel_registerName(m.selector), zeros);
    receiver = nullptr;

    *ranAppCode = false;
    for (const std::string& line : platform::Transcript::shared().since(mark))
        if (line == hostEvent(m)) *ranAppCode = true;

    if (auto* object = std::get_if<objc::ObjectRef>(&result)) {
        if (!initialiser) return *object ? "object" : "nil";
        if (*object) return "initialised";
        return allocation.expired() ? "refused" : "refused but kept";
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
