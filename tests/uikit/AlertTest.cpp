/*
 * Checks the alert controller: what it keeps from its constructor and actions, that tapping an
 * action dismisses the alert before its handler runs, what is freed once an alert is answered, and
 * how on the pad the popover appears and an action sheet without an anchor is refused. Each test
 * works on a root screen that SetUp shows in a window. Handlers log into screenEvents, and tests
 * clear that list after presenting, so only lines caused by the tap remain to compare.
 */
#include "UIKitTestSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIKitError.h"

using objc::ObjectRef;
using objc::Ref;
using Events = std::vector<std::string>;

namespace {

class AlertTest : public UIKitTest {
protected:
    // A null title or message is passed as nil, so the "no title stays nil" check sees a real nil.
    static Ref<UIAlertController> alert(const char* title, const char* message, long style) {
        ObjectRef a =
            objc::send<ObjectRef>(UIAlertController::cls(), SEL_("alertControllerWithTitle:message:preferredStyle:"),
                                  title ? objc::str(title) : nullptr, message ? objc::str(message) : nullptr, style);
        return Ref<UIAlertController>(objc::as<UIAlertController>(a.get()));
    }
    // An action whose handler logs "<title> handler" with what the presenter presents at that moment.
    Ref<UIAlertAction> addAction(id to, const std::string& title, long style, bool withHandler = true) {
        ObjectRef handler;
        if (withHandler) {
            Ref<UIViewController> presenter = root;
            handler = objc::makeBlock<void(id)>([title, presenter](id action) {
                // Logs, for example, "Yes handler, presented nothing, action Yes", with the title
                // read back from the action passed in.
                screenEvents().push_back(title + " handler, presented " +
                                         (presentedOf(presenter) ? "something" : "nothing") + ", action " +
                                         objc::textOf(objc::send<ObjectRef>(action, SEL_("title"))));
            });
        }
        ObjectRef action = objc::send<ObjectRef>(UIAlertAction::cls(), SEL_("actionWithTitle:style:handler:"),
                                                 objc::str(title), style, handler);
        objc::send(to, SEL_("addAction:"), action);
        // Returned so a test can tap or disable this exact action.
        return Ref<UIAlertAction>(objc::as<UIAlertAction>(action.get()));
    }
    void SetUp() override {
        UIKitTest::SetUp();
        root = screen("Root");
        showInWindow(root);
    }
    Ref<UIViewController> root;
};

TEST_F(AlertTest, KeepsItsTextsStyleAndActionsInOrder) {
    auto sheet = alert(nullptr, "Settings", uikit::kAlertStyleActionSheet);
    addAction(sheet, "Open", uikit::kAlertActionDefault);
    addAction(sheet, "Delete", uikit::kAlertActionDestructive);
    addAction(sheet, "Cancel", uikit::kAlertActionCancel, false);

    EXPECT_FALSE(objc::send<ObjectRef>(sheet, SEL_("title"))) << "no title stays nil";
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(sheet, SEL_("message"))), "Settings");
    // An action sheet reads back as style 0.
    EXPECT_EQ(objc::send<long>(sheet, SEL_("preferredStyle")), 0);
    ObjectRef list = objc::send<ObjectRef>(sheet, SEL_("actions"));
    auto* actions = objc::as<NSArray>(list.get());
    ASSERT_EQ(actions->items.size(), 3u);
    std::vector<std::pair<std::string, long>> seen;
    for (auto& a : actions->items)
        seen.emplace_back(objc::textOf(objc::send<ObjectRef>(a, SEL_("title"))), objc::send<long>(a, SEL_("style")));
    // Actions keep insertion order, and their styles read back as 0, 2 and 1 for default,
    // destructive and cancel.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, long>>{{"Open", 0}, {"Delete", 2}, {"Cancel", 1}}));
    // With no title the label quotes the message.
    EXPECT_EQ(sheet->label(), "action sheet \"Settings\"");
}

TEST_F(AlertTest, TappingAnActionDismissesTheAlertThenRunsTheHandler) {
    auto sheet = alert("Confirm?", nullptr, uikit::kAlertStyleActionSheet);
    auto yes = addAction(sheet, "Yes", uikit::kAlertActionDefault);
    addAction(sheet, "Cancel", uikit::kAlertActionCancel, false);
    present(root, sheet);
    drain();
    // Drops lines from presenting, leaving only what the tap causes.
    screenEvents().clear();

    uikit::tapAlertAction(sheet.get(), yes.get());
    // Straight after the tap the alert is gone but the handler has not run; after drain it runs
    // and sees nothing presented, so the dismissal finished first.
    EXPECT_FALSE(presentedOf(root)) << "the alert leaves at once";
    EXPECT_TRUE(screenEvents().empty()) << "the handler waits for the dismissal to end";
    drain();
    EXPECT_EQ(screenEvents(), (Events{"Yes handler, presented nothing, action Yes"}));
}

TEST_F(AlertTest, ACancelWithoutHandlerOnlyDismissesAndADisabledActionDoesNothing) {
    auto sheet = alert("Confirm?", nullptr, uikit::kAlertStyleActionSheet);
    auto yes = addAction(sheet, "Yes", uikit::kAlertActionDefault);
    auto cancel = addAction(sheet, "Cancel", uikit::kAlertActionCancel, false);
    present(root, sheet);
    drain();
    screenEvents().clear();

    // A disabled action ignores the tap, and the alert stays presented.
    objc::send(yes, SEL_("setEnabled:"), false);
    uikit::tapAlertAction(sheet.get(), yes.get());
    drain();
    EXPECT_TRUE(presentedOf(root));
    EXPECT_TRUE(screenEvents().empty());

    // A cancel action with a nil handler dismisses the alert and logs nothing.
    uikit::tapAlertAction(sheet.get(), cancel.get());
    drain();
    EXPECT_FALSE(presentedOf(root));
    EXPECT_TRUE(screenEvents().empty());
}

TEST_F(AlertTest, AnAnsweredAlertIsReleasedWithWhatItsHandlersHold) {
    objc::WeakRef<objc_object> heldWatch;
    objc::WeakRef<UIAlertController> sheetWatch;
    {
        auto sheet = alert("Confirm?", nullptr, uikit::kAlertStyleActionSheet);
        sheetWatch = sheet;
        ObjectRef held = objc::str("tap argument");
        heldWatch = held.get();
        ObjectRef action = objc::send<ObjectRef>(
            UIAlertAction::cls(), SEL_("actionWithTitle:style:handler:"), objc::str("Yes"), 0L,
            objc::makeBlock<void(id)>([held](id) { screenEvents().push_back(objc::textOf(held)); }));
        objc::send(sheet, SEL_("addAction:"), action);
        present(root, sheet);
        drain();
        uikit::tapAlertAction(sheet.get(), objc::as<UIAlertAction>(action.get()));
    }
    // After the tap and before drain, the handler block still holds held.
    EXPECT_TRUE(heldWatch.lock()) << "held until the handler has run";
    drain();
    EXPECT_EQ(screenEvents().back(), "tap argument");
    // Once the handler has run, both the alert and what its block captured are freed.
    EXPECT_FALSE(sheetWatch.lock());
    EXPECT_FALSE(heldWatch.lock());
}

TEST_F(AlertTest, OnlyThePadGivesAnAlertAPopover) {
    auto onPhone = alert("A", nullptr, uikit::kAlertStyleActionSheet);
    EXPECT_FALSE(objc::send<ObjectRef>(onPhone, SEL_("popoverPresentationController")));

    // Switches the device idiom, so only alerts made after this line are made for the pad.
    platform::Device::shared().idiom = platform::Device::Idiom::Pad;
    for (long style : {uikit::kAlertStyleActionSheet, uikit::kAlertStyleAlert}) {
        auto onPad = alert("A", nullptr, style);
        ObjectRef popover = objc::send<ObjectRef>(onPad, SEL_("popoverPresentationController"));
        ASSERT_TRUE(popover);
        // Repeated reads return the same popover, not a new one.
        EXPECT_EQ(popover.get(), objc::send<ObjectRef>(onPad, SEL_("popoverPresentationController")).get());
        EXPECT_FALSE(objc::send<ObjectRef>(popover, SEL_("sourceView")));
        // No source view is set until the caller gives one.
        EXPECT_EQ(objc::send<unsigned long>(popover, SEL_("permittedArrowDirections")), 15UL) << "any direction";
    }
}

TEST_F(AlertTest, OnThePadAnActionSheetNeedsAPopoverAnchor) {
    platform::Device::shared().idiom = platform::Device::Idiom::Pad;
    struct Case {
        const char* what;
        long style;
        const char* anchor;  // "none", "view" or "item"
        bool presented;
    };
    // Only the action sheet with neither source view nor bar button item is refused with a
    // UIKitException; an alert needs no anchor.
    const Case cases[] = {
        {"sheet without anchor", uikit::kAlertStyleActionSheet, "none", false},
        {"sheet with a source view", uikit::kAlertStyleActionSheet, "view", true},
        {"sheet with a bar button item", uikit::kAlertStyleActionSheet, "item", true},
        {"alert without anchor", uikit::kAlertStyleAlert, "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = alert("Choose", nullptr, c.style);
        ObjectRef popover = objc::send<ObjectRef>(a, SEL_("popoverPresentationController"));
        if (std::string(c.anchor) == "view")
            objc::send(popover, SEL_("setSourceView:"), objc::send<ObjectRef>(a, SEL_("view")));
        if (std::string(c.anchor) == "item")
            objc::send(popover, SEL_("setBarButtonItem:"), objc::makeObject(UIBarButtonItem::cls()));
        if (c.presented) {
            present(root, a);
            EXPECT_EQ(presentedOf(root).get(), a.get());
            // Dismissing leaves root free for the next case, and the drain below ends the
            // transition first.
            dismiss(root);
        } else {
            EXPECT_THROW(present(root, a), uikit::UIKitException);
            EXPECT_FALSE(presentedOf(root));
        }
        drain();
    }
}

}  // namespace
