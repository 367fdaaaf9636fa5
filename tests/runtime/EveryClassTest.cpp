// Every class the process has, made with a plain new and sent each of its
// argument-free and one-object-argument instance messages: a working object
// or nil, never a crash. Errors of the runtime's own kinds, and the platform's
// refusals of a programming error (a device raises those too), are answers.
#include <filesystem>
#include <set>

#include "RuntimeTestSupport.h"
#include "platform/foundation/NSString.h"
#include "tests/support/TestProcess.h"

namespace {

using objc::ObjectRef;
using objc::Value;

// Messages whose point is to run a loop, reach the network or show a screen: not for a blind walk.
const std::set<std::string> kNotSentBlindly = {"dealloc", "resume", "run", "makeKeyAndVisible"};

template <class F>
void runtimeErrorsAllowed(F&& f) {
    try {
        f();
    } catch (const objc::SignatureMismatch&) {
    } catch (const UnrecognizedSelector&) {
    } catch (const objc::WrongClass&) {
    } catch (const std::logic_error&) {  // an invalid argument or a misuse UIKit refuses, raised on a device too
    }
}

std::vector<Method> instanceMethods(Class cls) {
    std::vector<Method> out;
    std::set<SEL> seen;
    for (Class c = cls; c; c = class_getSuperclass(c))
        for (Method m : class_copyMethodList(c))
            if (seen.insert(m->sel).second) out.push_back(m);
    return out;
}

TEST(EveryClass, PlainNewGivesAWorkingObjectOrNil) {
    TestProcess process;
    ObjectRef text = NSString::make("x");
    int made = 0;
    for (Class cls : objc_copyClassList()) {
        SCOPED_TRACE(class_getName(cls));
        ObjectRef obj;
        runtimeErrorsAllowed([&] { obj = objc::send<ObjectRef>(cls, SEL_("new")); });
        if (!obj) continue;
        ++made;
        for (Method m : instanceMethods(cls)) {
            const objc::Signature& sig = *m->sig;
            if (kNotSentBlindly.count(sel_getName(m->sel)) || sig.args.size() > 1) continue;
            if (sig.args.size() == 1 && sig.args[0] != objc::Type::Object) continue;
            SCOPED_TRACE(sel_getName(m->sel));
            std::vector<std::vector<Value>> argumentSets = {{}};
            if (sig.args.size() == 1) argumentSets = {{Value()}, {Value(text)}};
            for (const auto& args : argumentSets)
                runtimeErrorsAllowed([&] { objc::sendDynamic(obj, m->sel, args); });
        }
    }
    EXPECT_GT(made, 20);
}

}  // namespace
