/*
 * Holds one session's state and turns tokens into text and message arguments. Each $name keeps its
 * current object and a weak reference to the first object bound to it. text expands ${name} in
 * quoted tokens, trying registered placeholders before the built-in container paths. takeNewLines
 * moves a mark through the shared transcript, so each expect reads only what came after the
 * previous one.
 */
#include "Session.h"

#include <cctype>

#include "Errors.h"
#include "Values.h"
#include "host/app/HostApp.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"

namespace sim {

// The mark starts at the transcript's current size, so the first takeNewLines returns nothing
// written before the session began.
Session::Session(host::HostApp* app) : expectMark_(platform::Transcript::shared().size()), app_(app) {}

std::vector<std::string> Session::takeNewLines() {
    auto& transcript = platform::Transcript::shared();
    // since is given the mark's address, and the transcript then forgets everything before the
    // mark, so returned lines are never offered again.
    std::vector<std::string> lines = transcript.since(expectMark_, &expectMark_);
    transcript.forgetBefore(expectMark_);
    return lines;
}

host::HostApp& Session::app() const {
    if (!app_) throw CommandError("this session has no host app");
    return *app_;
}

void Session::bind(const std::string& name, objc::ObjectRef object) {
    // try_emplace inserts only on a name's first use, so rebinding $a replaces current while
    // firstObject keeps watching the original object.
    auto [it, fresh] = bindings_.try_emplace(name);
    if (fresh) it->second.first = objc::WeakRef<objc_object>(object.get());
    it->second.current = std::move(object);
}

const Session::Binding& Session::binding(const std::string& name) const {
    auto it = bindings_.find(name);
    // A name bound to nil is found and yields nil; only a name never bound throws.
    if (it == bindings_.end()) throw CommandError("nothing is bound to " + name);
    return it->second;
}

bool Session::launched() const { return app_ && app_->launched(); }

objc::ObjectRef Session::object(const std::string& name) const { return binding(name).current; }

objc::ObjectRef Session::firstObject(const std::string& name) const { return binding(name).first.lock(); }

namespace {

std::map<std::string, std::function<std::string()>>& extraPlaceholders() {
    static std::map<std::string, std::function<std::string()>> placeholders;
    return placeholders;
}

std::string placeholder(const std::string& name) {
    // Registered placeholders are checked first, so one registered as "data" would take the place
    // of the built-in.
    if (auto extra = extraPlaceholders().find(name); extra != extraPlaceholders().end()) return extra->second();
    auto& containers = platform::Containers::shared();
    if (name == "data") return containers.dataRoot.string();
    if (name == "container") return containers.app.string();
    if (name == "group") return containers.group.string();
    std::string known = "${data}, ${container}, ${group}";
    for (const auto& [extra, value] : extraPlaceholders()) known += ", ${" + extra + "}";
    throw CommandError("unknown placeholder ${" + name + "} (known: " + known + ")");
}

}  // namespace

std::string Session::text(const Token& token) const {
    if (!token.quoted) return token.text;
    std::string out;
    std::size_t at = 0;
    while (true) {
        // Only complete ${...} pairs expand: a "${" with no later "}" ends the loop, and the rest
        // is copied literally.
        std::size_t open = token.text.find("${", at);
        if (open == std::string::npos) break;
        std::size_t close = token.text.find('}', open);
        if (close == std::string::npos) break;
        out += token.text.substr(at, open - at);
        // The name runs to the first "}", and substituted text is not scanned again, e.g.
        // "${data}/x" becomes the data root followed by "/x".
        out += placeholder(token.text.substr(open + 2, close - open - 2));
        at = close + 1;
    }
    return out + token.text.substr(at);
}

objc::Value Session::argument(const Token& token) const {
    // Quoted text is checked first, so a quoted "$a" stays a string rather than the bound object;
    // object() throws for an unbound $name.
    if (token.quoted) return objc::str(text(token));
    if (isObjectName(token.text)) return object(token.text);
    if (std::optional<objc::Value> literal = parseLiteral(token.text)) return *literal;
    throw CommandError("bad argument '" + token.text + "' (use nil, YES, NO, a number, \"text\", $name or {x,y,w,h})");
}

void Session::show(const std::string& line) const { platform::Transcript::shared().add(line); }

void registerPlaceholder(const std::string& name, std::function<std::string()> value) {
    extraPlaceholders()[name] = std::move(value);
}

bool isObjectName(const std::string& word) {
    // "$_a1" is accepted, while "$", "$1a" and "$a-b" are rejected.
    if (word.size() < 2 || word[0] != '$') return false;
    if (!std::isalpha(static_cast<unsigned char>(word[1])) && word[1] != '_') return false;
    for (std::size_t i = 2; i < word.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(word[i])) && word[i] != '_') return false;
    return true;
}

}  // namespace sim
