// Commands that look at and touch what the app shows.

#include "Commands.h"
#include "Errors.h"
#include "Screen.h"
#include "Session.h"

namespace sim {
namespace {

void tapCommand(Session& session, const Args& args) {
    args.require(1);
    std::string title = session.text(args[0]);
    std::string error;
    if (!tap(title, &error)) throw CommandError("cannot tap \"" + title + "\": " + error);
}

void screen(Session& session, const Args& args) {
    args.require(0);
    for (const std::string& line : describeScreen()) session.show(line);
}

void screenViews(Session& session, const Args& args) {
    args.require(0);
    for (const std::string& line : describeViews()) session.show(line);
}

CommandRegistration tapRegistration("tap", "\"<title>\"",
                                    "taps what has this title on top: an alert's action, a tab, a HUD's button, a bar "
                                    "button item (system items by name: Done, Cancel, Edit, Save, Add, Stop) or a "
                                    "button on the top screen",
                                    &tapCommand);
CommandRegistration screenRegistration("screen", "",
                                       "describes what the app shows: screens, bars, alerts, HUDs, and each "
                                       "screen's labels, buttons, spinners and the page a pager shows",
                                       &screen);
CommandRegistration screenViewsRegistration("screen views", "",
                                            "prints the top screen's view tree with frames in window coordinates",
                                            &screenViews);

}  // namespace
}  // namespace sim
