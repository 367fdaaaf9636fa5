/*
 * Sends one ad method the way the app reaches it, either to its class or to a new allocation. It
 * then judges the outcome from two things: the transcript lines added during the send, and whether
 * a weak reference to the allocation is still live.
 */
#include "AdMethodCall.h"

#include "platform/foundation/Transcript.h"

namespace host {

std::string adHostEvent(const AdMethod& method) {
    return std::string("host: ") + (method.level == AdLevel::Class ? "+[" : "-[") + method.className + " " +
           method.selector + "]";
}

AdCall callAdMethod(const AdMethod& method, std::span<const objc::Value> arguments) {
    Class cls = objc::requireClass(method.className);
    // The size is taken before the send so the scan below sees only lines this call added, and an
    // earlier call to the same method cannot set hostCodeRan.
    std::size_t mark = platform::Transcript::shared().size();
    objc::ObjectRef receiver =
        method.level == AdLevel::Class ? objc::ObjectRef(cls) : objc::send<objc::ObjectRef>(cls, SEL_("alloc"));
    // The weak reference watches the allocation without keeping it alive.
    objc::WeakRef<objc_object> allocation(receiver.get());

    AdCall call;
    call.result = objc::sendDynamic(receiver, sel_registerName(method.selector), arguments);
    // Drops the creator's reference, so the weak reference stays live only if something the method
    // did still holds the allocation.
    receiver = nullptr;
    // A class method never counts as surviving, because its receiver is the class itself.
    call.receiverSurvived = method.level == AdLevel::Instance && !allocation.expired();
    for (const std::string& line : platform::Transcript::shared().since(mark))
        if (line == adHostEvent(method)) call.hostCodeRan = true;
    return call;
}

}  // namespace host
