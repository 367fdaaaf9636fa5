/*
 * Checks controls against a target whose class is registered at run time: which events reach which
 * target-action pairs, how removing targets or dropping them stops actions, and how switches,
 * buttons, spinners, blur effect views and the reduce-transparency setting behave. The C functions
 * changed and tapped log into the shared received list, which SetUp clears before making a fresh
 * target for each test. Checks compare that list against the expected action name, sender and
 * switch state.
 */
#include <functional>

#include "UIKitTestSupport.h"
#include "platform/uikit/UIAccessibility.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UIVisualEffectView.h"

using objc::ObjectRef;
using objc::Ref;

namespace {

// What a target received: the action's name, the sender (nil for an action
// without a colon) and, for a switch, its state when the action arrived.
struct Received {
    std::string action;
    id sender;
    bool switchOn;
    friend bool operator==(const Received&, const Received&) = default;
};
// Static local shared by the C method implementations and the tests, so it lasts across tests and
// must be cleared by each.
std::vector<Received>& received() {
    static std::vector<Received> list;
    return list;
}
void changed(id, SEL, id sender) {
    auto* toggle = objc::as<UISwitch>(sender);
    // switchOn is false unless the sender casts to a switch that is on.
    received().push_back({"changed:", sender, toggle && toggle->on});
}
// The action has no argument, so no sender is logged.
void tapped(id, SEL) { received().push_back({"tapped", nullptr, false}); }

// Targets are of a class defined at run time, so actions must go by message send.
Class targetClass() {
    // A class name can be registered once per process, so later calls reuse the class made by the
    // first.
    if (Class existing = objc_getClass("ControlTarget")) return existing;
    Class c = objc_allocateClassPair(objc::requireClass("NSObject"), "ControlTarget");
    // "v@:@" is a void method taking self, _cmd and one object; "v@:" below takes no object.
    class_addMethod(c, sel_registerName("changed:"), &changed, "v@:@");
    class_addMethod(c, sel_registerName("tapped"), &tapped, "v@:");
    objc_registerClassPair(c);
    return c;
}

constexpr unsigned long kTouchDown = UIControlEventTouchDown;
constexpr unsigned long kTouchUpInside = UIControlEventTouchUpInside;
constexpr unsigned long kValueChanged = UIControlEventValueChanged;

class ControlsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        received().clear();
        // A fresh target per test, so targets added in one test never reach the next.
        target = objc::makeObject(targetClass());
    }

    static void addTarget(id control, id target, const char* action, unsigned long events) {
        objc::send(control, SEL_("addTarget:action:forControlEvents:"), target, sel_registerName(action), events);
    }
    static void removeTarget(id control, id target, const char* action, unsigned long events) {
        // A null action is passed as a nil selector, which removal treats as every action.
        objc::send(control, SEL_("removeTarget:action:forControlEvents:"), target, action ? sel_registerName(action) : nullptr,
                   events);
    }
    static void send(id control, unsigned long events) { objc::send(control, SEL_("sendActionsForControlEvents:"), events); }
    static Ref<UIControl> control() { return objc::make<UIControl>(UIControl::cls()); }

    ObjectRef target;
};

TEST_F(ControlsTest, TargetsReceiveTheActionsOfTheirEventsOnly) {
    struct Case {
        const char* name;
        unsigned long added;
        unsigned long sent;
        std::size_t expected;
    } cases[] = {
        {"other event", kTouchUpInside, kValueChanged, 0},
        {"same event", kValueChanged, kValueChanged, 1},
        {"one of the added events", kTouchUpInside | kValueChanged, kValueChanged, 1},
        {"one of the sent events", kValueChanged, kTouchUpInside | kValueChanged, 1},
    };
    // A pair receives the action when its added mask and the sent mask share a bit, as
    // TouchUpInside|ValueChanged added and ValueChanged sent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received().clear();
        auto button = control();
        addTarget(button, target, "changed:", c.added);
        send(button, c.sent);
        EXPECT_EQ(received().size(), c.expected);
    }
}

TEST_F(ControlsTest, ActionsGoThroughTheRuntimeWithTheControlOrNoArgument) {
    auto button = control();
    addTarget(button, target, "changed:", kValueChanged);
    addTarget(button, target, "tapped", kValueChanged);
    // Adding a pair already present changes nothing, and order follows the first additions:
    // changed: then tapped.
    addTarget(button, target, "changed:", kValueChanged);  // the same pair again: still sent once
    send(button, kValueChanged);
    EXPECT_EQ(received(), (std::vector<Received>{{"changed:", button.get(), false}, {"tapped", nullptr, false}}));
}

TEST_F(ControlsTest, RemovingTargetsStopsTheirActions) {
    struct Case {
        const char* name;
        bool anyTarget;
        const char* action;  // nullptr: every action
        unsigned long events;
        std::vector<std::string> stillSent;
    } cases[] = {
        {"the pair, its events", false, "changed:", kValueChanged, {"tapped"}},
        {"the pair, another event", false, "changed:", kTouchUpInside, {"changed:", "tapped"}},
        {"every action of the target", false, nullptr, kValueChanged, {}},
        {"any target, one action", true, "tapped", kValueChanged, {"changed:"}},
        {"every event", true, nullptr, UIControlEventAllEvents, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received().clear();
        auto button = control();
        addTarget(button, target, "changed:", kValueChanged);
        addTarget(button, target, "tapped", kValueChanged);
        // A null target stands for any target, so the last two cases clear pairs whatever their
        // target.
        removeTarget(button, c.anyTarget ? nullptr : target.get(), c.action, c.events);
        send(button, kValueChanged);
        std::vector<std::string> sent;
        for (const auto& r : received()) sent.push_back(r.action);
        EXPECT_EQ(sent, c.stillSent);
    }
}

TEST_F(ControlsTest, TargetsAreHeldWeakly) {
    auto button = control();
    addTarget(button, target, "changed:", kValueChanged);
    // Once the fixture drops its reference nothing keeps the target, and sending reaches no one.
    target = nullptr;
    send(button, kValueChanged);
    EXPECT_TRUE(received().empty());
}

TEST_F(ControlsTest, UsersFlipChangesTheSwitchThenSendsValueChanged) {
    auto toggle = objc::make<UISwitch>(UISwitch::cls());
    addTarget(toggle, target, "changed:", kValueChanged);
    toggle->userFlip();
    EXPECT_TRUE(objc::send<bool>(toggle, SEL_("isOn")));
    // The first flip turns the switch on, the second off, and each action sees the state after its
    // flip.
    toggle->userFlip();
    EXPECT_EQ(received(), (std::vector<Received>{{"changed:", toggle.get(), true}, {"changed:", toggle.get(), false}}))
        << "the action sees the new state";

    received().clear();
    // Code changes through setOn: and setOn:animated: send nothing, and both the on and isOn
    // getters answer.
    objc::send(toggle, SEL_("setOn:"), true);
    EXPECT_TRUE(objc::send<bool>(toggle, SEL_("on")));
    objc::send(toggle, SEL_("setOn:animated:"), false, true);
    EXPECT_FALSE(objc::send<bool>(toggle, SEL_("isOn")));
    EXPECT_TRUE(received().empty()) << "setting the state in code sends nothing";

    objc::send(toggle, SEL_("setEnabled:"), false);
    // A disabled switch keeps its state and sends nothing.
    toggle->userFlip();
    EXPECT_FALSE(toggle->on);
    EXPECT_TRUE(received().empty()) << "a disabled switch does not move";
}

TEST_F(ControlsTest, SwitchKeepsItsSizeInFramesAndConstraints) {
    auto framed = objc::send<ObjectRef>(objc::send<ObjectRef>(UISwitch::cls(), SEL_("alloc")), SEL_("initWithFrame:"),
                                        CGRectMake(5, 6, 200, 100));
    // The switch keeps the origin it is given but always takes a 51 by 31 size.
    EXPECT_EQ(objc::send<CGRect>(framed, SEL_("frame")), CGRectMake(5, 6, 51, 31));
    objc::send(framed, SEL_("setFrame:"), CGRectMake(1, 2, 80, 40));
    EXPECT_EQ(objc::send<CGRect>(framed, SEL_("frame")), CGRectMake(1, 2, 51, 31));

    auto band = UIView::make(CGRectMake(0, 0, 390, 44));
    auto toggle = objc::make<UISwitch>(UISwitch::cls());
    objc::send(toggle, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
    band->addSubview(toggle.get());
    auto pin = [](id view, id to, const char* edge, double constant) {
        auto a = objc::send<ObjectRef>(view, sel_registerName(edge));
        auto b = objc::send<ObjectRef>(to, sel_registerName(edge));
        objc::send(objc::send<ObjectRef>(a, SEL_("constraintEqualToAnchor:constant:"), b, constant), SEL_("setActive:"), true);
    };
    pin(toggle, band, "trailingAnchor", -16);
    pin(toggle, band, "centerYAnchor", 0);
    band->layoutIfNeeded();
    // Trailing at 390 - 16 = 374 puts x at 374 - 51 = 323, and centring 31 in 44 gives y = (44 -
    // 31) / 2 = 6.5.
    EXPECT_EQ(toggle->frame(), CGRectMake(390 - 16 - 51, 6.5, 51, 31));
}

TEST_F(ControlsTest, ButtonShowsItsTitleAndSendsTouchUpInsideOnATap) {
    auto button = objc::send<ObjectRef>(UIButton::cls(), SEL_("buttonWithType:"), 1L);
    ASSERT_TRUE(objc::as<UIButton>(button.get()));
    EXPECT_EQ(objc::send<long>(button, SEL_("buttonType")), 1);
    objc::send(button, SEL_("setTitle:forState:"), objc::str("Done"), 0UL);
    auto label = objc::send<ObjectRef>(button, SEL_("titleLabel"));
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(label, SEL_("text"))), "Done");
    // State 1 has no title of its own and falls back to the one set for state 0.
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(button, SEL_("titleForState:"), 1UL)), "Done")
        << "a state without a title falls back to the normal one";
    auto subviews = objc::self<UIView>(button.get()).subviews();
    ASSERT_EQ(subviews.size(), 1u);
    EXPECT_EQ(subviews[0].get(), label.get());

    CGSize text = objc::as<UILabel>(label.get())->fittingSize(0);
    EXPECT_GT(text.width, 0);
    // The button is the title's size plus 12 in height, so a 40 by 20 title gives 40 by 32.
    EXPECT_EQ(objc::send<CGSize>(button, SEL_("intrinsicContentSize")), (CGSize{text.width, text.height + 12}));

    auto red = UIColor::make(1, 0, 0);
    objc::send(button, SEL_("setTitleColor:forState:"), red, 0UL);
    // A title colour for state 0 goes straight to the label's textColor.
    EXPECT_EQ(objc::as<UILabel>(label.get())->textColor.get(), red.get());

    addTarget(button, target, "changed:", kTouchUpInside);
    addTarget(button, target, "tapped", kTouchDown);
    objc::self<UIButton>(button.get()).userTap();
    // A tap sends TouchDown before TouchUpInside, so tapped is logged before changed:.
    EXPECT_EQ(received(), (std::vector<Received>{{"tapped", nullptr, false}, {"changed:", button.get(), false}}));

    received().clear();
    objc::send(button, SEL_("setEnabled:"), false);
    objc::self<UIButton>(button.get()).userTap();
    EXPECT_TRUE(received().empty()) << "a disabled button sends nothing";
}

TEST_F(ControlsTest, SpinnerIsHiddenWhenStoppedAndShownWhileAnimating) {
    auto alloc = [] { return objc::send<ObjectRef>(UIActivityIndicatorView::cls(), SEL_("alloc")); };
    struct Case {
        const char* name;
        std::function<ObjectRef()> make;
        long style;
        // Styles 1 and 100 are 20 by 20, style 101 is 37 by 37, and a spinner made from a frame
        // takes style 100 here.
        CGSize size;
    } cases[] = {
        {"from a frame", [&] { return objc::send<ObjectRef>(alloc(), SEL_("initWithFrame:"), CGRectMake(0, 0, 20, 20)); }, 100,
         {20, 20}},
        {"white", [&] { return objc::send<ObjectRef>(alloc(), SEL_("initWithActivityIndicatorStyle:"), 1L); }, 1, {20, 20}},
        {"medium", [&] { return objc::send<ObjectRef>(alloc(), SEL_("initWithActivityIndicatorStyle:"), 100L); }, 100,
         {20, 20}},
        {"large", [&] { return objc::send<ObjectRef>(alloc(), SEL_("initWithActivityIndicatorStyle:"), 101L); }, 101,
         {37, 37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRef spinner = c.make();
        EXPECT_EQ(objc::send<long>(spinner, SEL_("activityIndicatorViewStyle")), c.style);
        EXPECT_EQ(objc::send<CGSize>(spinner, SEL_("intrinsicContentSize")), c.size);
        EXPECT_TRUE(objc::send<bool>(spinner, SEL_("hidesWhenStopped")));
        EXPECT_TRUE(objc::send<bool>(spinner, SEL_("isHidden")));
        objc::send(spinner, SEL_("startAnimating"));
        EXPECT_TRUE(objc::send<bool>(spinner, SEL_("isAnimating")));
        EXPECT_FALSE(objc::send<bool>(spinner, SEL_("isHidden")));
        objc::send(spinner, SEL_("stopAnimating"));
        EXPECT_FALSE(objc::send<bool>(spinner, SEL_("isAnimating")));
        EXPECT_TRUE(objc::send<bool>(spinner, SEL_("isHidden")));
        objc::send(spinner, SEL_("setHidesWhenStopped:"), false);
        // Turning hidesWhenStopped off while stopped unhides the spinner at once.
        EXPECT_FALSE(objc::send<bool>(spinner, SEL_("isHidden"))) << "a spinner that stays shows at once";
    }
}

TEST_F(ControlsTest, SpinnerFromAFrameTakesTheSystemsDefaultStyle) {
    platform::Device::shared().systemVersion = "12.4";
    auto spinner = objc::send<ObjectRef>(objc::send<ObjectRef>(UIActivityIndicatorView::cls(), SEL_("alloc")),
                                         SEL_("initWithFrame:"), CGRectMake(0, 0, 20, 20));
    // On 12.4 a spinner made from a frame takes style 1 instead of the 100 seen above.
    EXPECT_EQ(objc::send<long>(spinner, SEL_("activityIndicatorViewStyle")), 1);
}

TEST_F(ControlsTest, BlurEffectKeepsItsStyleAndTheEffectViewItsContentView) {
    auto effect = objc::send<ObjectRef>(UIBlurEffect::cls(), SEL_("effectWithStyle:"), 2L);
    ASSERT_TRUE(objc::as<UIBlurEffect>(effect.get()));
    EXPECT_EQ(objc::as<UIBlurEffect>(effect.get())->style, UIBlurEffectStyleDark);

    auto view = objc::send<ObjectRef>(objc::send<ObjectRef>(UIVisualEffectView::cls(), SEL_("alloc")), SEL_("initWithEffect:"),
                                      effect);
    EXPECT_EQ(objc::send<ObjectRef>(view, SEL_("effect")).get(), effect.get());
    auto content = objc::send<ObjectRef>(view, SEL_("contentView"));
    ASSERT_TRUE(objc::as<UIView>(content.get()));
    EXPECT_EQ(objc::send<ObjectRef>(content, SEL_("superview")).get(), view.get());
    // Repeated reads return the one content view made with the effect view.
    EXPECT_EQ(objc::send<ObjectRef>(view, SEL_("contentView")).get(), content.get()) << "one content view";
    objc::send(view, SEL_("setFrame:"), CGRectMake(0, 0, 320, 200));
    // After setFrame the content view takes the effect view's full bounds.
    EXPECT_EQ(objc::send<CGRect>(content, SEL_("frame")), CGRectMake(0, 0, 320, 200)) << "the content view fills the view";
}

TEST_F(ControlsTest, ReduceTransparencyComesFromTheDevice) {
    for (const char* value : {"on", "off"}) {
        SCOPED_TRACE(value);
        // The device accepts "on" and "off", and the accessibility function reads the setting back
        // each time.
        ASSERT_TRUE(platform::Device::shared().set("reduce-transparency", value));
        EXPECT_EQ(UIAccessibilityIsReduceTransparencyEnabled(), std::string(value) == "on");
    }
}

}  // namespace
