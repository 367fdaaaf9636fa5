#include <algorithm>

#include "HooksTestSupport.h"
#include "platform/device/Device.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

namespace {

class SharedHelpersTest : public HooksTest {
protected:
    static ObjectRef screen(const char* title, const char* className = "UIViewController") {
        ObjectRef vc = objc::makeObject(objc::requireClass(className));
        objc::send(vc, SEL_("setTitle:"), objc::str(title));
        return vc;
    }
    static ObjectRef navigation(id root) {
        return objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("UINavigationController"), SEL_("alloc")),
                                     SEL_("initWithRootViewController:"), root);
    }
    static void present(id on, id vc) {
        objc::send(on, SEL_("presentViewController:animated:completion:"), vc, false, nullptr);
    }
    void showInWindow(id root) {
        window = objc::make<UIWindow>(UIWindow::cls());
        objc::send(window, SEL_("setRootViewController:"), root);
        objc::send(window, SEL_("makeKeyAndVisible"));
    }
    static ObjectRef topVC() {
        return objc::send<ObjectRef>(objc::makeObject(objc::requireClass("TopVC")), SEL_("getTopVC"));
    }
    static std::string titleOf(id vc) { return objc::textOf(objc::send<ObjectRef>(vc, SEL_("title"))); }
};

struct Texts {
    std::string full, medium, brief, intro;
};

// The texts as the library gives them by message.
Texts textsOf(id info) {
    auto text = [&](const char* selector) {
        return objc::textOf(objc::send<ObjectRef>(info, sel_registerName(selector)));
    };
    return {text("fullDescription"), text("mediumDescription"), text("shortDescription"), text("introTitle")};
}

TEST_F(SharedHelpersTest, TweakInfoTextsReadAsTheProductGivesThem) {
    ObjectRef info =
        objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("TweakInfo"), SEL_("alloc")), SEL_("init"));
    ASSERT_TRUE(info);
    Texts texts = textsOf(info.get());
    std::string emoji = texts.intro.substr(std::string("Vorl ").size());

    EXPECT_EQ(texts.full, "Vorl v2.1\nFor Facebook v312.0");
    EXPECT_EQ(std::count(texts.full.begin(), texts.full.end(), '\n'), 1);
    EXPECT_EQ(texts.medium, "Vorl For Facebook");
    EXPECT_EQ(texts.brief, "Vorl v2.1 " + emoji);
    EXPECT_EQ(texts.intro, "Vorl " + emoji);
    ASSERT_EQ(emoji.size(), 4u) << "one emoji, four bytes in UTF-8";
    EXPECT_EQ(static_cast<unsigned char>(emoji[0]) & 0xF8, 0xF0) << "a single four-byte character";
    for (const char* selector : {"fullDescription", "mediumDescription", "shortDescription", "introTitle"})
        EXPECT_TRUE(objc::as<NSString>(objc::send<ObjectRef>(info, sel_registerName(selector)).get()))
            << selector << " gives a platform string";
}

TEST_F(SharedHelpersTest, NoKeyWindowOrNoRootGivesNothing) {
    EXPECT_FALSE(topVC()) << "no key window";
    window = objc::make<UIWindow>(UIWindow::cls());
    objc::send(window, SEL_("makeKeyAndVisible"));
    EXPECT_FALSE(topVC()) << "a key window without a root";
}

TEST_F(SharedHelpersTest, TheWalkFollowsContainersAndPresentations) {
    struct Case {
        const char* what;
        std::function<ObjectRef()> build;  // shows a root, returns the expected result
    };
    const Case cases[] = {
        {"a plain root",
         [&] {
             auto root = screen("Root");
             showInWindow(root);
             return root;
         }},
        {"a navigation controller with a modal over it, which presents again",
         [&] {
             auto first = screen("First");
             auto nav = navigation(first);
             showInWindow(nav);
             objc::send(nav, SEL_("pushViewController:animated:"), screen("Second"), false);
             auto modal = screen("Modal");
             present(nav, modal);
             auto over = screen("Over");
             present(modal, over);
             return over;
         }},
        {"tab bar, navigation controller, visible controller",
         [&] {
             auto tabs = objc::makeObject(objc::requireClass("UITabBarController"));
             auto list = screen("List");
             auto nav = navigation(screen("Inbox"));
             objc::send(nav, SEL_("pushViewController:animated:"), list, false);
             objc::send(tabs, SEL_("setViewControllers:"), NSArray::make({nav, screen("Other")}));
             showInWindow(tabs);
             return list;
         }},
        {"tab bar without a selection",
         [&] {
             auto tabs = objc::makeObject(objc::requireClass("UITabBarController"));
             objc::send(tabs, SEL_("setViewControllers:"), NSArray::make({screen("One")}));
             objc::send(tabs, SEL_("setSelectedViewController:"), nullptr);
             showInWindow(tabs);
             return tabs;
         }},
        {"tab bar without a selection, presenting",
         [&] {
             auto tabs = objc::makeObject(objc::requireClass("UITabBarController"));
             objc::send(tabs, SEL_("setSelectedViewController:"), nullptr);
             showInWindow(tabs);
             auto modal = screen("Modal");
             present(tabs, modal);
             return modal;
         }},
        {"a chain of three presented controllers",
         [&] {
             auto root = screen("Root");
             showInWindow(root);
             auto a = screen("A"), b = screen("B"), c = screen("C");
             present(root, a);
             present(a, b);
             present(b, c);
             return c;
         }},
        {"a navigation controller with nothing visible",
         [&] {
             showInWindow(objc::makeObject(objc::requireClass("UINavigationController")));
             return ObjectRef();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRef expected = c.build();
        ObjectRef found = topVC();
        EXPECT_EQ(found.get(), expected.get()) << "found " << (found ? titleOf(found) : "nothing");
        UIApplication::reset();
        drain();
    }
}

TEST_F(SharedHelpersTest, CreatePopOverAnchorsThePadPopoverAtTheCentreOfTheAlertsView) {
    auto makeSheet = [] {
        return objc::send<ObjectRef>(objc::requireClass("UIAlertController"),
                                     SEL_("alertControllerWithTitle:message:preferredStyle:"), objc::str("Choose"),
                                     nullptr, 0L);
    };
    ObjectRef onPhone = makeSheet();
    objc::send(onPhone, SEL_("createPopOver"));
    EXPECT_FALSE(objc::send<ObjectRef>(onPhone, SEL_("popoverPresentationController")));

    platform::Device::shared().idiom = platform::Device::Idiom::Pad;
    ObjectRef sheet = makeSheet();
    ObjectRef view = objc::send<ObjectRef>(sheet, SEL_("view"));
    objc::send(view, SEL_("setFrame:"), CGRectMake(10, 20, 300, 400));
    objc::send(sheet, SEL_("createPopOver"));
    ObjectRef popover = objc::send<ObjectRef>(sheet, SEL_("popoverPresentationController"));
    ASSERT_TRUE(popover);
    EXPECT_EQ(objc::send<ObjectRef>(popover, SEL_("sourceView")).get(), view.get());
    EXPECT_EQ(objc::send<CGRect>(popover, SEL_("sourceRect")), CGRectMake(150, 200, 0, 0))
        << "the centre of the bounds";
    EXPECT_EQ(objc::send<unsigned long>(popover, SEL_("permittedArrowDirections")), 0UL);

    auto root = showRoot();
    objc::send(root, SEL_("presentViewController:animated:completion:"), sheet, true, nullptr);
    EXPECT_EQ(objc::send<ObjectRef>(root, SEL_("presentedViewController")).get(), sheet.get());
}

}  // namespace
