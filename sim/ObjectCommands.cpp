// Commands that make objects and send them messages, by class and selector
// names, with arguments converted to the method's own parameter types.

#include <deque>
#include <vector>

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "Values.h"

namespace sim {
namespace {

const std::string& objectName(const Args& args, std::size_t i) {
    const std::string& name = args.word(i, "a $name");
    if (!isObjectName(name)) throw CommandError("'" + name + "' is not a $name");
    return name;
}

Class classNamed(const std::string& name) {
    Class cls = objc_getClass(name);
    if (!cls) throw CommandError("no class named " + name);
    return cls;
}

void newObject(Session& session, const Args& args) {
    args.require(2);
    const std::string& name = objectName(args, 0);
    session.bind(name, objc::makeObject(classNamed(args.word(1, "a class name"))));
}

void allocObject(Session& session, const Args& args) {
    args.require(2);
    const std::string& name = objectName(args, 0);
    session.bind(name, objc::send<objc::ObjectRef>(classNamed(args.word(1, "a class name")), SEL_("alloc")));
}

bool isKeyword(const Token& token) { return !token.quoted && token.text.size() > 1 && token.text.back() == ':'; }

// Accepts the selector whole ("scale:by: 2 3") or interleaved with its
// arguments ("scale: 2 by: 3"); no argument can end with a colon, so the two
// cannot be confused. Returns the arguments and completes `selector`.
std::vector<Token> splitInterleaved(std::string& selector, std::span<const Token> rest) {
    bool interleaved = selector.find(':') == selector.size() - 1 && rest.size() >= 3 && rest.size() % 2 == 1;
    for (std::size_t i = 1; interleaved && i < rest.size(); i += 2) interleaved = isKeyword(rest[i]);
    if (!interleaved) return {rest.begin(), rest.end()};
    std::vector<Token> arguments;
    for (std::size_t i = 0; i < rest.size(); i += 2) {
        arguments.push_back(rest[i]);
        if (i + 1 < rest.size()) selector += rest[i + 1].text;
    }
    return arguments;
}

void call(Session& session, const Args& args) {
    args.requireAtLeast(2);
    const std::string& target = args.word(0, "a class name or $name");
    bool named = isObjectName(target);
    objc::ObjectRef receiver = named ? session.object(target) : objc::ObjectRef(classNamed(target));
    std::string selector = args.word(1, "a selector");
    std::vector<Token> argumentTokens = splitInterleaved(selector, args.from(2));
    SEL sel = sel_registerName(selector);

    Method method = receiver ? class_getInstanceMethod(object_getClass(receiver), sel) : nullptr;
    // Quoted text is a string object, or a C string where the method takes one.
    std::deque<std::string> cStrings;  // alive until the send has returned
    std::vector<objc::Value> arguments;
    for (std::size_t i = 0; i < argumentTokens.size(); ++i) {
        const Token& token = argumentTokens[i];
        bool takesCString = method && i < method->sig->args.size() && method->sig->args[i] == objc::Type::CString;
        if (token.quoted && takesCString)
            arguments.emplace_back(cStrings.emplace_back(session.text(token)).c_str());
        else
            arguments.push_back(session.argument(token));
    }

    // The result's declared type tells a void method from one that returned nil.
    objc::Type type = method ? method->sig->result : objc::Type::Object;
    objc::Value result = objc::sendDynamic(receiver, sel, arguments);

    // An initialiser's result replaces the allocation under its name; `receiver`
    // holds the allocation until the end, so a refused one is freed here.
    if (named && selector.starts_with("init") && type == objc::Type::Object) {
        auto* object = std::get_if<objc::ObjectRef>(&result);
        session.bind(target, object ? *object : objc::ObjectRef());
    }
    session.lastResult = formatResult(result, type);
    session.show("=> " + *session.lastResult);
}

// The expected value written as a call's result would be shown.
std::string expectedResult(Session& session, const Token& token) {
    if (token.quoted) return quote(session.text(token));
    if (std::optional<objc::Value> literal = parseLiteral(token.text))
        return formatResult(*literal, objc::Type::Object);
    return token.text;
}

void expectResult(Session& session, const Args& args) {
    args.require(1);
    std::string want = expectedResult(session, args[0]);
    if (!session.lastResult) throw ExpectationFailed("expected result " + want + ", found no call before it");
    if (*session.lastResult != want)
        throw ExpectationFailed("expected result " + want + ", found " + *session.lastResult);
}

void expectFreed(Session& session, const Args& args) {
    args.require(1);
    const std::string& name = objectName(args, 0);
    objc::ObjectRef alive = session.firstObject(name);
    if (!alive) return;
    // Less the reference taken just now to look at it.
    int references = alive->refcount.load() - 1;
    throw ExpectationFailed("expected " + name + " freed, found a " + class_getName(object_getClass(alive)) +
                            " still alive with " + std::to_string(references) + " reference(s)");
}

CommandRegistration newCommand("new", "$name <ClassName>", "makes an object (alloc and init) and names it", &newObject);
CommandRegistration allocCommand("alloc", "$name <ClassName>", "allocates an object and names it; call init... next",
                                 &allocObject);
CommandRegistration callCommand("call", "<ClassName|$name> <selector> [args...]",
                                "sends a message, shows => result; args: nil YES NO 1 1.5 \"text\" $name {x,y,w,h}",
                                &call);
CommandRegistration expectResultCommand(
    "expect result", "<value>", "checks the last call's result (nil, YES, NO, void, a number, \"text\", a class)",
    &expectResult);
CommandRegistration expectFreedCommand("expect freed", "$name", "checks that the first object bound to $name is gone",
                                       &expectFreed);

}  // namespace
}  // namespace sim
