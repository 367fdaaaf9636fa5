#include "Screen.h"

#include <algorithm>

#include "platform/foundation/MainQueue.h"

namespace sim {

namespace {
std::vector<ScreenPart*>& parts() {
    static std::vector<ScreenPart*> list;
    return list;
}

// Bottom first.
std::vector<ScreenPart*> byLayer() {
    auto list = parts();
    std::stable_sort(list.begin(), list.end(), [](ScreenPart* a, ScreenPart* b) { return a->layer() < b->layer(); });
    return list;
}
}  // namespace

void registerScreenPart(ScreenPart* part) { parts().push_back(part); }

std::vector<std::string> describeScreen() {
    std::vector<std::string> lines;
    for (ScreenPart* part : byLayer()) part->describe(lines);
    return lines;
}

bool tap(const std::string& title, std::string* error) {
    auto list = byLayer();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->tap(title)) {
            platform::MainQueue::shared().drain();
            return true;
        }
    }
    if (error) *error = "nothing titled \"" + title + "\" on screen";
    return false;
}

}  // namespace sim
