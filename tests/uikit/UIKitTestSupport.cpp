/*
 * Gives every UIKit test a reset process and a view controller subclass whose appearance callbacks
 * append "<title>.<callback>" to one shared list. Completion blocks append to the same list, so
 * callbacks and completions can be checked in a single order. SetUp and TearDown both reset the
 * process. SetUp also clears the events and the transcript mark; TearDown releases the window.
 */
#include "UIKitTestSupport.h"

#include "platform/testing/ProcessReset.h"
#include "tests/support/KeyWindow.h"

namespace {

void log(id self, const char* what) {
    screenEvents().push_back(objc::textOf(objc::send<objc::ObjectRef>(self, SEL_("title"))) + "." + what);
}
void viewDidLoad(id self, SEL) { log(self, "viewDidLoad"); }
void viewWillAppear(id self, SEL, bool) { log(self, "viewWillAppear"); }
void viewDidAppear(id self, SEL, bool) { log(self, "viewDidAppear"); }
void viewWillDisappear(id self, SEL, bool) { log(self, "viewWillDisappear"); }
void viewDidDisappear(id self, SEL, bool) { log(self, "viewDidDisappear"); }

// Registering the subclass by name lets screen() find it through requireClass.
objc::ClassRegistration recordingClass("UIViewController", [] {
    objc::ClassBuilder("RecordingViewController", "UIViewController")
        .method("viewDidLoad", &viewDidLoad)
        .method("viewWillAppear:", &viewWillAppear)
        .method("viewDidAppear:", &viewDidAppear)
        .method("viewWillDisappear:", &viewWillDisappear)
        .method("viewDidDisappear:", &viewDidDisappear)
        .build();
});

}  // namespace

std::vector<std::string>& screenEvents() {
    static std::vector<std::string> events;
    return events;
}

void UIKitTest::SetUp() {
    platform::testing::resetProcess();
    screenEvents().clear();
    // From here on, transcript() returns only lines added during the test.
    mark_.reset();
}

void UIKitTest::TearDown() {
    platform::testing::resetProcess();
    window = nullptr;
}

objc::Ref<UIViewController> UIKitTest::screen(const std::string& title) {
    auto vc = objc::makeObject(objc::requireClass("RecordingViewController"));
    objc::send(vc, SEL_("setTitle:"), objc::str(title));
    return objc::Ref<UIViewController>(objc::as<UIViewController>(vc.get()));
}

void UIKitTest::showInWindow(id root) {
    window = showInKeyWindow(root);
    // Clearing after the window is shown leaves only the events the test itself causes.
    screenEvents().clear();
}

objc::ObjectRef UIKitTest::completion(const std::string& name) {
    return objc::makeBlock<void()>([name] { screenEvents().push_back(name); });
}

std::vector<std::string> UIKitTest::transcript() const { return mark_.lines(); }

bool UIKitTest::transcriptHas(const std::string& text) const { return mark_.has(text); }
