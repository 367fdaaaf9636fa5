#include "AppScreens.h"

#include "Errors.h"
#include "host/app/AppWindow.h"
#include "platform/uikit/Presentation.h"

namespace sim {

std::vector<UIViewController*> appScreens() {
    UIWindow* window = host::appWindow();
    if (!window || !window->rootViewController) return {};
    std::vector<UIViewController*> list{window->rootViewController.get()};
    while (UIViewController* next = uikit::presentedViewController(list.back())) list.push_back(next);
    return list;
}

UIViewController* appTopPresented() {
    auto list = appScreens();
    if (list.empty()) throw CommandError("the app shows no window");
    return list.back();
}

}  // namespace sim
