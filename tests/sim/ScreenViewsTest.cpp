/*
 * Builds a view controller whose view holds a hidden band with an Auto Layout-pinned box, makes it
 * a window's root, and checks that sim::describeViews prints that tree with every frame in window
 * coordinates. The helpers send anchor messages by selector name and activate equality
 * constraints. resetProcess runs before and after so shared process state does not leak between
 * tests.
 */
#include <gtest/gtest.h>

#include "platform/foundation/MainQueue.h"
#include "platform/testing/ProcessReset.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/UIWindow.h"
#include "sim/Screen.h"

namespace {

// Sends the selector spelled by `name`, such as "leadingAnchor", and returns the anchor object it
// answers.
objc::ObjectRef anchor(id item, const char* name) { return objc::send<objc::ObjectRef>(item, sel_registerName(name)); }

// Makes anchorA of `a` equal anchorB of `b` plus `constant`, then activates it, since an inactive
// constraint takes no part in layout.
void pin(id a, const char* anchorA, id b, const char* anchorB, double constant) {
    auto c = objc::send<objc::ObjectRef>(anchor(a, anchorA), SEL_("constraintEqualToAnchor:constant:"),
                                         anchor(b, anchorB), constant);
    objc::send(c, SEL_("setActive:"), true);
}

}  // namespace

// The top screen's tree, laid out before it is shown, in window coordinates.
TEST(ScreenViews, PrintsTheTopScreensTreeWithWindowFrames) {
    platform::testing::resetProcess();
    auto vc = objc::make<UIViewController>(UIViewController::cls());
    auto root = objc::send<objc::Ref<UIView>>(vc, SEL_("view"));
    auto band = UIView::make(CGRectMake(0, 100, 390, 44));
    root->addSubview(band.get());
    auto box = UIView::make();
    // With mask translation left on, the box would also get mask-derived constraints alongside the
    // pins below.
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    band->addSubview(box.get());
    // Band origin (0, 100) plus leading 16 and top 6 puts the box at (16, 106) in the window.
    pin(box.get(), "leadingAnchor", band.get(), "leadingAnchor", 16);
    pin(box.get(), "topAnchor", band.get(), "topAnchor", 6);
    objc::send(objc::send<objc::ObjectRef>(anchor(box.get(), "widthAnchor"), SEL_("constraintEqualToConstant:"), 51.0),
               SEL_("setActive:"), true);
    objc::send(objc::send<objc::ObjectRef>(anchor(box.get(), "heightAnchor"), SEL_("constraintEqualToConstant:"), 31.0),
               SEL_("setActive:"), true);
    // Hiding the band is reported only on its own line; its child is still listed with a frame.
    band->setHidden(true);

    auto window = objc::make<UIWindow>(UIWindow::cls());
    window->setFrame(CGRectMake(0, 0, 390, 844));
    objc::send(window, SEL_("setRootViewController:"), vc);
    objc::send(window, SEL_("makeKeyAndVisible"));

    // Each nesting level adds one "   | " prefix; the test makes no explicit layout call before
    // this check.
    EXPECT_EQ(sim::describeViews(), (std::vector<std::string>{
                                        "UIView; frame = (0 0; 390 844)",
                                        "   | UIView; frame = (0 100; 390 44); hidden = YES",
                                        "   |    | UIView; frame = (16 106; 51 31)",
                                    }));
    platform::testing::resetProcess();
}
