#include "UIKitTestSupport.h"

namespace {

void log(id self, const char* what) {
    screenEvents().push_back(objc::textOf(objc::send<objc::ObjectRef>(self, SEL_("title"))) + "." + what);
}
void viewDidLoad(id self, SEL) { log(self, "viewDidLoad"); }
void viewWillAppear(id self, SEL, bool) { log(self, "viewWillAppear"); }
void viewDidAppear(id self, SEL, bool) { log(self, "viewDidAppear"); }
void viewWillDisappear(id self, SEL, bool) { log(self, "viewWillDisappear"); }
void viewDidDisappear(id self, SEL, bool) { log(self, "viewDidDisappear"); }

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
    platform::MainQueue::shared().reset();
    UIApplication::reset();
    platform::Device::shared().reset();
    screenEvents().clear();
    transcriptStart_ = platform::Transcript::shared().size();
}

void UIKitTest::TearDown() {
    UIApplication::reset();
    window = nullptr;
    platform::MainQueue::shared().reset();
    platform::Device::shared().reset();
}

objc::Ref<UIViewController> UIKitTest::screen(const std::string& title) {
    auto vc = objc::makeObject(objc::requireClass("RecordingViewController"));
    objc::send(vc, SEL_("setTitle:"), objc::str(title));
    return objc::Ref<UIViewController>(objc::as<UIViewController>(vc.get()));
}

void UIKitTest::showInWindow(id root) {
    window = objc::make<UIWindow>(UIWindow::cls());
    objc::send(window, SEL_("setRootViewController:"), root);
    objc::send(window, SEL_("makeKeyAndVisible"));
    screenEvents().clear();
}

objc::ObjectRef UIKitTest::completion(const std::string& name) {
    return objc::makeBlock<void()>([name] { screenEvents().push_back(name); });
}

std::vector<std::string> UIKitTest::transcript() const {
    return platform::Transcript::shared().since(transcriptStart_);
}

bool UIKitTest::transcriptHas(const std::string& text) const {
    for (const auto& line : transcript())
        if (line.find(text) != std::string::npos) return true;
    return false;
}
