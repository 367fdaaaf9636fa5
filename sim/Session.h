#pragma once

// The state one scenario or shell session works on: the host app, the objects
// bound to $names, the last call's result and where the last `expect` looked.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Script.h"
#include "platform/runtime/Runtime.h"

namespace host {
class HostApp;
}

namespace sim {

class Session {
public:
    // `app` may be null (a session without a host process, for tests).
    explicit Session(host::HostApp* app = nullptr);

    // The host app; CommandError when the session has none.
    host::HostApp& app() const;
    // Whether the session has a host app and it has been launched.
    bool launched() const;

    // Binds `$name` (given with its $) to `object`. The first binding is also
    // watched weakly so that `expect freed` can tell when it is gone.
    void bind(const std::string& name, objc::ObjectRef object);
    // The object bound to `$name` (possibly nil); CommandError when never bound.
    objc::ObjectRef object(const std::string& name) const;
    // The object `$name` was first bound to, while it lives; CommandError when never bound.
    objc::ObjectRef firstObject(const std::string& name) const;

    // A token as text: quoted text with ${data}, ${container} and ${group} replaced, or a bare word.
    std::string text(const Token& token) const;
    // A token as a message argument: "text" becomes a string object, $name its object,
    // and nil, YES, NO, numbers and {x,y,w,h} their values.
    objc::Value argument(const Token& token) const;

    // A line of the simulator's own output, added to the transcript.
    void show(const std::string& line) const;

    // How the last `call`'s result was shown; nothing before the first call.
    std::optional<std::string> lastResult;
    // The transcript's lines since the previous `expect output` (or the session's
    // start). The next one looks only after these, so the transcript lets them go.
    std::vector<std::string> takeNewLines();
    // Set by `quit`: the session ends after this command.
    bool finished = false;

private:
    struct Binding {
        objc::ObjectRef current;
        objc::WeakRef<objc_object> first;
    };
    const Binding& binding(const std::string& name) const;

    std::size_t expectMark_;  // the transcript's size at the previous expect
    host::HostApp* app_;
    std::map<std::string, Binding> bindings_;
};

// Adds the placeholder ${name} for quoted text, its text given by `value` when
// a line uses it (call from a static initialiser).
void registerPlaceholder(const std::string& name, std::function<std::string()> value);

// True for "$" followed by a letter or underscore, then letters, digits or underscores.
bool isObjectName(const std::string& word);

}  // namespace sim
