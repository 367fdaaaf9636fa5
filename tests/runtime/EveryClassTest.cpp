// Every class the process has, made with a plain new and sent each of its
// argument-free and one-object-argument instance messages (with nil, then with
// a string): a working object or nil, never a crash. The runtime's own errors
// (a wrong signature, an unrecognised selector, a wrong class) are answers to
// a wrong argument; any other refusal must be one of those named below, which
// a device raises too.
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "RuntimeTestSupport.h"
#include "platform/foundation/NSString.h"
#include "tests/support/TestProcess.h"

namespace {

using objc::ObjectRef;
using objc::Value;

// Messages whose point is to run a loop, reach the network or show a screen: not for a blind walk.
const std::set<std::string> kNotSentBlindly = {"dealloc", "resume", "run", "makeKeyAndVisible"};

// The platform's refusals of a misuse, by the class that declares the method
// and its selector, with the reason each gives.
using MethodName = std::pair<std::string, std::string>;
const std::map<MethodName, std::string> kRefusals = {
    {{"NSMutableArray", "addObject:"}, "nil object added to an array"},
    {{"UIViewController", "addChildViewController:"}, "only a view controller can be added as a child"},
    {{"UIAlertController", "addAction:"}, "addAction: takes a UIAlertAction"},
    {{"NSLayoutAnchor", "constraintEqualToAnchor:"}, "NSLayoutConstraint needs an anchor to relate to"},
    {{"NSLayoutAnchor", "constraintGreaterThanOrEqualToAnchor:"}, "NSLayoutConstraint needs an anchor to relate to"},
    {{"NSLayoutAnchor", "constraintLessThanOrEqualToAnchor:"}, "NSLayoutConstraint needs an anchor to relate to"},
};

struct Walk {
    std::set<MethodName> refusalsMet;

    // Runs one send; a refusal other than the runtime's own errors must be the one named for that method.
    template <class F>
    void send(const MethodName& method, F&& f) {
        try {
            f();
        } catch (const objc::SignatureMismatch&) {
        } catch (const UnrecognizedSelector&) {
        } catch (const objc::WrongClass&) {
        } catch (const std::logic_error& refusal) {
            auto named = kRefusals.find(method);
            if (named == kRefusals.end()) {
                ADD_FAILURE() << "-[" << method.first << " " << method.second << "] refused: " << refusal.what();
                return;
            }
            EXPECT_EQ(refusal.what(), named->second) << method.first << " " << method.second;
            refusalsMet.insert(method);
        }
    }
};

struct InstanceMethod {
    Method method;
    std::string declaredBy;
};

std::vector<InstanceMethod> instanceMethods(Class cls) {
    std::vector<InstanceMethod> out;
    std::set<SEL> seen;
    for (Class c = cls; c; c = class_getSuperclass(c))
        for (Method m : class_copyMethodList(c))
            if (seen.insert(m->sel).second) out.push_back({m, class_getName(c)});
    return out;
}

TEST(EveryClass, PlainNewGivesAWorkingObjectOrNil) {
    TestProcess process;
    ObjectRef text = NSString::make("x");
    Walk walk;
    int made = 0;
    for (Class cls : objc_copyClassList()) {
        SCOPED_TRACE(class_getName(cls));
        ObjectRef obj;
        walk.send({class_getName(cls), "new"}, [&] { obj = objc::send<ObjectRef>(cls, SEL_("new")); });
        if (!obj) continue;
        ++made;
        for (const InstanceMethod& im : instanceMethods(cls)) {
            const objc::Signature& sig = *im.method->sig;
            std::string selector = sel_getName(im.method->sel);
            if (kNotSentBlindly.count(selector) || sig.args.size() > 1) continue;
            if (sig.args.size() == 1 && sig.args[0] != objc::Type::Object) continue;
            SCOPED_TRACE(selector);
            std::vector<std::vector<Value>> argumentSets = {{}};
            if (sig.args.size() == 1) argumentSets = {{Value()}, {Value(text)}};
            for (const auto& args : argumentSets)
                walk.send({im.declaredBy, selector}, [&] { objc::sendDynamic(obj, im.method->sel, args); });
        }
    }
    EXPECT_GT(made, 20);
    // Each named refusal is met, so the list says what the walk meets, no more.
    for (const auto& [method, reason] : kRefusals)
        EXPECT_TRUE(walk.refusalsMet.count(method)) << method.first << " " << method.second << " was never refused";
}

}  // namespace
