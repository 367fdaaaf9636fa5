/*
 * Tests the UIKit layer's layout engine through Objective-C message sends. It covers constraints
 * built from anchors and solved into frames, fitting sizes, layout margins, layout passes on the
 * main queue, autoresizing masks, the reporting of conflicting or unrelated constraints, and reuse
 * of the engine as the view tree changes. The fixture registers a run-time UIView subclass whose
 * intrinsicContentSize is read from a static map keyed by view address. SetUp clears that map and
 * the layout counter, so no test sees another's state. Each test builds a tree, activates
 * constraints through the pin, size and edges helpers, runs layoutIfNeeded or drains the main
 * queue, then checks frames with expectFrame.
 */
#include <map>

#include "UIKitTestSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/UIKitError.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/layout/UILayoutGuide.h"

using objc::ObjectRef;

namespace {

// A view class defined at run time whose intrinsic size each test sets, as a
// label's would be: the engine must reach it by message send.
std::map<id, CGSize>& intrinsicSizes() {
    // Shared by every view of the run-time class and keyed by raw address, so it must be cleared
    // between tests: a new view can land at a freed view's address and inherit its size.
    static std::map<id, CGSize> sizes;
    return sizes;
}
// Installed as the run-time class's intrinsicContentSize; a view with no entry answers {-1, -1},
// the same value constrained() stores by default, so the two cases look alike to the engine.
CGSize fixedIntrinsicSize(id self, SEL) {
    auto it = intrinsicSizes().find(self);
    return it == intrinsicSizes().end() ? CGSize{-1, -1} : it->second;
}
// Bumped by the counting class's layoutSubviews and reset in SetUp, so each test counts only its
// own passes.
int layoutCount = 0;
void countingLayoutSubviews(id, SEL) { ++layoutCount; }

// Looks the name up first, so a class is allocated, given its methods and registered only the
// first time a name is asked for; later calls, from any test, reuse it and skip `define`.
Class runtimeClass(const char* name, void (*define)(Class)) {
    if (Class existing = objc_getClass(name)) return existing;
    Class c = objc_allocateClassPair(UIView::cls(), name);
    define(c);
    objc_registerClassPair(c);
    return c;
}

class LayoutTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // Base SetUp runs first, then the static test state is reset before any view is made.
        intrinsicSizes().clear();
        layoutCount = 0;
    }

    static objc::Ref<UIView> plain(CGRect frame = {}) { return UIView::make(frame); }

    // A view placed by constraints, added to `parent`.
    static objc::Ref<UIView> constrained(UIView* parent, CGSize intrinsic = {-1, -1}) {
        // The type encoding declares a method returning a struct of two doubles and taking the
        // receiver and selector, matching fixedIntrinsicSize's signature.
        Class cls = runtimeClass("FixedSizeView", [](Class c) {
            class_addMethod(c, sel_registerName("intrinsicContentSize"), &fixedIntrinsicSize, "{CGSize=dd}@:");
        });
        auto view = objc::make<UIView>(cls);
        // Stored before the view joins the tree, so any layout the tree triggers already reads
        // this size.
        intrinsicSizes()[view.get()] = intrinsic;
        // Without this, the view's frame would also be turned into constraints and would fight the
        // ones each test adds.
        objc::send(view, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
        parent->addSubview(view.get());
        return view;
    }

    static ObjectRef anchor(id item, const char* name) { return objc::send<ObjectRef>(item, sel_registerName(name)); }

    // Makes and activates `a <relation> b + constant`.
    static ObjectRef pin(ObjectRef a, ObjectRef b, double constant = 0, const char* relation = "Equal") {
        // With relation "LessThanOrEqual" this builds constraintLessThanOrEqualToAnchor:constant:,
        // so one helper covers the three relations; the constraint is active once it returns.
        std::string sel = std::string("constraint") + relation + "ToAnchor:constant:";
        auto c = objc::send<ObjectRef>(a, sel_registerName(sel), b, constant);
        objc::send(c, SEL_("setActive:"), true);
        return c;
    }
    static ObjectRef size(id view, const char* dimension, double value) {
        auto c = objc::send<ObjectRef>(anchor(view, dimension), SEL_("constraintEqualToConstant:"), value);
        objc::send(c, SEL_("setActive:"), true);
        return c;
    }
    // Pins the view's leading, trailing, top or bottom to the same edge of `to`.
    static void edges(id view, id to, std::initializer_list<const char*> names, double inset = 0) {
        for (const char* name : names) {
            // The constant is added to `a`, so a trailing or bottom edge takes the negated inset:
            // an inset of 16 puts the view's trailing edge at to.trailing - 16, inside `to` rather
            // than past it.
            bool far = std::string(name) == "trailingAnchor" || std::string(name) == "bottomAnchor";
            pin(anchor(view, name), anchor(to, name), far ? -inset : inset);
        }
    }
};

// Each component is compared to within 1e-6, since expected values such as (44 - 20.33) / 2 are
// fractional.
void expectFrame(UIView* view, CGRect want) {
    EXPECT_NEAR(view->frame().origin.x, want.origin.x, 1e-6);
    EXPECT_NEAR(view->frame().origin.y, want.origin.y, 1e-6);
    EXPECT_NEAR(view->frame().size.width, want.size.width, 1e-6);
    EXPECT_NEAR(view->frame().size.height, want.size.height, 1e-6);
}

}  // namespace

// A settings-row-like cell: a 44-high band with a title centred vertically and a
// 51 by 31 switch at its right, over a detail text with paddings 4 and 5.
TEST_F(LayoutTest, BandOverDetailGrowsWithTheDetailsHeight) {
    auto cell = plain();
    auto band = constrained(cell.get());
    edges(band.get(), cell.get(), {"topAnchor", "leadingAnchor", "trailingAnchor"});
    size(band.get(), "heightAnchor", 44);
    auto title = constrained(band.get(), {100, 20.33});
    auto toggle = constrained(band.get());
    size(toggle.get(), "widthAnchor", 51);
    size(toggle.get(), "heightAnchor", 31);
    pin(anchor(title, "leadingAnchor"), anchor(band, "leadingAnchor"), 16);
    pin(anchor(title, "centerYAnchor"), anchor(band, "centerYAnchor"));
    pin(anchor(toggle, "trailingAnchor"), anchor(band, "trailingAnchor"), -16);
    pin(anchor(toggle, "centerYAnchor"), anchor(band, "centerYAnchor"));
    // An upper bound only: the title may end anywhere up to 8 before the switch, so it keeps its
    // intrinsic width of 100 here.
    pin(anchor(title, "trailingAnchor"), anchor(toggle, "leadingAnchor"), -8, "LessThanOrEqual");
    auto detail = constrained(cell.get(), {200, 60});
    pin(anchor(detail, "topAnchor"), anchor(band, "bottomAnchor"), 4);
    edges(detail.get(), cell.get(), {"leadingAnchor", "trailingAnchor"}, 16);
    pin(anchor(detail, "bottomAnchor"), anchor(cell, "bottomAnchor"), -5);

    // Horizontal priority 1000 holds the width at the target, while vertical priority 50 lets the
    // height give way to the content.
    auto fitting = [&](CGSize target, double horizontal) {
        return objc::send<CGSize>(cell, SEL_("systemLayoutSizeFittingSize:withHorizontalFittingPriority:verticalFittingPriority:"),
                                  target, horizontal, 50.0);
    };
    CGSize atWidth = fitting({390, 0}, 1000);
    EXPECT_NEAR(atWidth.width, 390, 1e-6);
    // Nothing fixes the cell's own height, so it is the stacked band, gap, detail and padding: 44
    // + 4 + 60 + 5 = 113.
    EXPECT_NEAR(atWidth.height, 44 + 4 + 60 + 5, 1e-6);
    // Compressed: as narrow as the widest content allows (the detail's 200 plus its insets).
    CGSize compressed = objc::send<CGSize>(cell, SEL_("systemLayoutSizeFittingSize:"), CGSize{0, 0});
    // 232 = 200 (detail width) + 16 + 16 (its insets); the band's contents need only 16 + 100 + 8
    // + 51 + 16 = 191.
    EXPECT_NEAR(compressed.width, 232, 1e-6);
    EXPECT_NEAR(compressed.height, 113, 1e-6);

    // Changing the map alone is not seen: the engine keeps the old size until
    // invalidateIntrinsicContentSize is sent.
    intrinsicSizes()[detail.get()] = {200, 90};
    objc::send(detail, SEL_("invalidateIntrinsicContentSize"));
    EXPECT_NEAR(fitting({390, 0}, 1000).height, 44 + 4 + 90 + 5, 1e-6);

    // 143 = 44 + 4 + 90 + 5, the height just fitted, so layout needs no stretching.
    objc::send(cell, SEL_("setFrame:"), CGRectMake(0, 0, 390, 143));
    cell->layoutIfNeeded();
    expectFrame(band.get(), CGRectMake(0, 0, 390, 44));
    // Centred in the 44 band: y = (44 - 31) / 2 = 6.5; x = 390 - 16 - 51 = 323.
    expectFrame(toggle.get(), CGRectMake(390 - 16 - 51, 6.5, 51, 31));
    expectFrame(title.get(), CGRectMake(16, (44 - 20.33) / 2, 100, 20.33));
    // y = 44 + 4 = 48; width = 390 - 16 - 16 = 358, the insets rather than the intrinsic 200
    // deciding it.
    expectFrame(detail.get(), CGRectMake(16, 48, 358, 90));
}

// A 19.33-high text spanning a view's layout margins, centred vertically.
TEST_F(LayoutTest, TextSpansTheLayoutMarginsOfPlainAndControllerViews) {
    struct Case {
        const char* name;
        bool controllerRoot;
        platform::Device::Idiom idiom;
        double margin;
    };
    for (auto [name, controllerRoot, idiom, margin] :
         {Case{"plain view", false, platform::Device::Idiom::Phone, 8},
          Case{"controller's view on the phone", true, platform::Device::Idiom::Phone, 16},
          Case{"controller's view on the pad", true, platform::Device::Idiom::Pad, 20}}) {
        SCOPED_TRACE(name);
        // Set before the controller's view is made, since the margin expected for its root depends
        // on the idiom: 16 on the phone, 20 on the pad.
        platform::Device::shared().idiom = idiom;
        objc::Ref<UIView> container = plain(CGRectMake(0, 0, 390, 60));
        if (controllerRoot) container = objc::send<objc::Ref<UIView>>(screen("Host"), SEL_("view"));
        // Applied again after the swap, because the controller's view comes with its own frame.
        objc::send(container, SEL_("setFrame:"), CGRectMake(0, 0, 390, 60));
        auto text = constrained(container.get(), {-1, 19.33});
        auto margins = objc::send<ObjectRef>(container, SEL_("layoutMarginsGuide"));
        edges(text.get(), margins.get(), {"leadingAnchor", "trailingAnchor"});
        pin(anchor(text, "centerYAnchor"), anchor(container, "centerYAnchor"));
        container->layoutIfNeeded();
        // y = (60 - 19.33) / 2 = 20.335; with margin 8 the width is 390 - 16 = 374.
        expectFrame(text.get(), CGRectMake(margin, (60 - 19.33) / 2, 390 - 2 * margin, 19.33));
        CGRect guide = objc::send<CGRect>(margins, SEL_("layoutFrame"));
        EXPECT_NEAR(guide.origin.x, margin, 1e-6);
    }
}

TEST_F(LayoutTest, ViewEndsAFixedDistanceAboveItsSuperviewsBottom) {
    auto container = plain(CGRectMake(0, 0, 320, 200));
    auto footer = constrained(container.get());
    size(footer.get(), "heightAnchor", 32);
    edges(footer.get(), container.get(), {"leadingAnchor", "trailingAnchor"});
    // Inset 18 on the bottom edge becomes constant -18, so y = 200 - 18 - 32 = 150.
    edges(footer.get(), container.get(), {"bottomAnchor"}, 18);
    container->layoutIfNeeded();
    expectFrame(footer.get(), CGRectMake(0, 150, 320, 32));
}

// A header half the screen high plus 10, a text 20 below it, and a text that
// must end at least 16 above the bottom margin.
TEST_F(LayoutTest, ProportionalHeaderWithTextsBelowFollowsTheHeight) {
    auto container = plain(CGRectMake(0, 0, 390, 600));
    auto header = constrained(container.get());
    edges(header.get(), container.get(), {"topAnchor", "leadingAnchor", "trailingAnchor"});
    // Height = 0.5 × container height + 10: 310 at 600 and 210 at 400.
    auto half = objc::send<ObjectRef>(anchor(header, "heightAnchor"), SEL_("constraintEqualToAnchor:multiplier:constant:"),
                                      anchor(container, "heightAnchor"), 0.5, 10.0);
    objc::send(half, SEL_("setActive:"), true);
    auto text = constrained(container.get(), {-1, 20});
    pin(anchor(text, "topAnchor"), anchor(header, "bottomAnchor"), 20);
    edges(text.get(), container.get(), {"leadingAnchor", "trailingAnchor"}, 16);
    auto body = constrained(container.get(), {-1, 40});
    pin(anchor(body, "topAnchor"), anchor(text, "bottomAnchor"), 8);
    edges(body.get(), container.get(), {"leadingAnchor", "trailingAnchor"}, 16);
    auto margins = objc::send<ObjectRef>(container, SEL_("layoutMarginsGuide"));
    // Only an upper bound, so at both heights the body stays where the chain above puts it; the
    // bound is checked at the end of each case.
    pin(anchor(body, "bottomAnchor"), anchor(margins, "bottomAnchor"), -16, "LessThanOrEqual");

    struct Case {
        double height;
    };
    for (auto [height] : {Case{600}, Case{400}}) {
        objc::send(container, SEL_("setFrame:"), CGRectMake(0, 0, 390, height));
        container->layoutIfNeeded();
        double headerHeight = 0.5 * height + 10;
        expectFrame(header.get(), CGRectMake(0, 0, 390, headerHeight));
        expectFrame(text.get(), CGRectMake(16, headerHeight + 20, 358, 20));
        // headerHeight + 48 = 20 gap + 20 text + 8 gap; at 600 the body spans 358 to 398.
        expectFrame(body.get(), CGRectMake(16, headerHeight + 48, 358, 40));
        // The plain view's bottom margin is 8, so at 600 the bound is 576 and at 400 it is 376;
        // the body ends at 398 and 298.
        EXPECT_LE(CGRectGetMaxY(body->frame()), height - 8 - 16);
    }
}

// A button as wide as its screen and 0.66 of its height when the screen loads:
// on a window, the main queue's layout pass keeps it so as the screen resizes.
TEST_F(LayoutTest, ButtonSizedAtLoadKeepsItsHeightThroughLayoutPasses) {
    auto vc = screen("Tour");
    auto root = objc::send<objc::Ref<UIView>>(vc, SEL_("view"));
    auto button = constrained(root.get());
    edges(button.get(), root.get(), {"leadingAnchor", "trailingAnchor", "bottomAnchor"});
    pin(anchor(button, "widthAnchor"), anchor(root, "widthAnchor"));
    // A constant read from the root's frame at this moment, not a multiplier, so it stays 0.66 ×
    // 844 after the root shrinks.
    size(button.get(), "heightAnchor", 0.66 * root->frame().size.height);
    showInWindow(vc.get());
    // Pinned to the bottom: y = 844 - 557.04 = 286.96.
    expectFrame(button.get(), CGRectMake(0, 844 - 0.66 * 844, 390, 0.66 * 844));

    objc::send(root, SEL_("setFrame:"), CGRectMake(0, 0, 320, 600));
    // setFrame only marks the tree as needing layout; frames change when the main queue drains.
    EXPECT_EQ(button->frame().size.width, 390) << "laid out only when the main queue goes idle";
    platform::MainQueue::shared().drain();
    // y = 600 - 557.04 = 42.96, while the height stays at its load-time constant.
    expectFrame(button.get(), CGRectMake(0, 600 - 0.66 * 844, 320, 0.66 * 844));
}

TEST_F(LayoutTest, LayoutPassesRunOnceOnTheMainQueueAndReachRunTimeSubclasses) {
    // The added layoutSubviews only counts, so every pass the engine runs on this view is seen
    // through layoutCount.
    Class counting = runtimeClass("CountingLayoutView", [](Class c) {
        class_addMethod(c, sel_registerName("layoutSubviews"), &countingLayoutSubviews, "v@:");
    });
    auto vc = screen("Host");
    showInWindow(vc.get());
    auto view = objc::make<UIView>(counting);
    objc::send(objc::send<ObjectRef>(vc, SEL_("view")), SEL_("addSubview:"), view);
    // A view newly added to a window's tree gets exactly one pass on the next drain.
    platform::MainQueue::shared().drain();
    EXPECT_EQ(layoutCount, 1);
    objc::send(view, SEL_("setNeedsLayout"));
    objc::send(view, SEL_("setNeedsLayout"));
    // Two setNeedsLayout calls before a drain run nothing yet and are folded into the one pass
    // below.
    EXPECT_EQ(layoutCount, 1);
    platform::MainQueue::shared().drain();
    EXPECT_EQ(layoutCount, 2);
    platform::MainQueue::shared().drain();
    EXPECT_EQ(layoutCount, 2) << "nothing needs layout";
    objc::send(view, SEL_("setFrame:"), CGRectMake(0, 0, 10, 10));
    platform::MainQueue::shared().drain();
    EXPECT_EQ(layoutCount, 3) << "a new size needs layout";
}

TEST_F(LayoutTest, UnsatisfiableConstraintsAreReportedAndOneIsBroken) {
    auto container = plain(CGRectMake(0, 0, 300, 100));
    auto box = constrained(container.get());
    pin(anchor(box, "leadingAnchor"), anchor(container, "leadingAnchor"), 10);
    edges(box.get(), container.get(), {"topAnchor"});
    size(box.get(), "heightAnchor", 20);
    size(box.get(), "widthAnchor", 50);
    // Width 80 conflicts with the width 50 above, and both are required.
    auto conflicting = size(box.get(), "widthAnchor", 80);
    container->layoutIfNeeded();
    EXPECT_TRUE(transcriptHas("Unable to simultaneously satisfy constraints."));
    // The log names the later constraint, the one made at 80, as the one broken; the frame below
    // confirms that width 50 is kept.
    EXPECT_TRUE(transcriptHas("Will attempt to recover by breaking constraint \n" +
                              objc::textOf(objc::send<ObjectRef>(conflicting, SEL_("description")))));
    expectFrame(box.get(), CGRectMake(10, 0, 50, 20));

    // Layout goes on with the rest; the broken one holds again once it can.
    objc::send(conflicting, SEL_("setConstant:"), 50.0);
    size(box.get(), "heightAnchor", 20);
    container->layoutIfNeeded();
    expectFrame(box.get(), CGRectMake(10, 0, 50, 20));
}

TEST_F(LayoutTest, ConstraintsAcrossUnrelatedViewsRaise) {
    auto a = plain(CGRectMake(0, 0, 100, 100));
    auto b = plain(CGRectMake(0, 0, 100, 100));
    // Making the constraint does not check the views' relation; only activation raises.
    auto c = objc::send<ObjectRef>(anchor(a, "leadingAnchor"), SEL_("constraintEqualToAnchor:"), anchor(b, "leadingAnchor"));
    try {
        objc::send(c, SEL_("setActive:"), true);
        FAIL() << "activated";
    } catch (const uikit::UIKitException& e) {
        EXPECT_NE(std::string(e.what()).find("because they have no common ancestor"), std::string::npos) << e.what();
    }
    // A failed activation leaves the constraint inactive rather than half installed.
    EXPECT_FALSE(objc::send<bool>(c, SEL_("isActive")));

    // Once related, it activates; when one leaves the tree the constraint goes.
    a->addSubview(b.get());
    objc::send(c, SEL_("setActive:"), true);
    // It is installed on `a`, the nearest view holding both items.
    EXPECT_EQ(a->constraints().size(), 1u);
    b->removeFromSuperview();
    EXPECT_FALSE(objc::send<bool>(c, SEL_("isActive")));
    // Removing `b` deactivates the constraint and takes it off `a`, since the two views no longer
    // share an ancestor.
    EXPECT_TRUE(a->constraints().empty());

    // Anchors of different kinds cannot be related.
    EXPECT_THROW(objc::send<ObjectRef>(anchor(a, "leadingAnchor"), SEL_("constraintEqualToAnchor:"), anchor(b, "topAnchor")),
                 uikit::UIKitException);
}

TEST_F(LayoutTest, AutoresizingMasksFollowTheSuperview) {
    struct Case {
        unsigned long mask;
        CGRect after;
    };
    // Superview 300x200 -> 400x300; the subview starts at (10, 20, 100, 50).
    for (auto [mask, after] : {Case{0, CGRectMake(10, 20, 100, 50)},
                               Case{18, CGRectMake(10, 20, 200, 150)},
                               Case{1 | 8, CGRectMake(110, 120, 100, 50)},
                               Case{1 | 4, CGRectMake(10 + 100 * 10.0 / 200, 20, 100, 50)},
                               Case{16 | 32, CGRectMake(10, 20, 100, 50 + 100 * 50.0 / 180)}}) {
        SCOPED_TRACE(mask);
        // Directly, and when the superview itself is sized by constraints.
        auto parent = plain(CGRectMake(0, 0, 300, 200));
        auto child = plain(CGRectMake(10, 20, 100, 50));
        objc::send(child, SEL_("setAutoresizingMask:"), mask);
        parent->addSubview(child.get());
        // Resizing through setFrame applies the mask at once, with no layoutIfNeeded.
        objc::send(parent, SEL_("setFrame:"), CGRectMake(0, 0, 400, 300));
        expectFrame(child.get(), after);

        auto root = plain(CGRectMake(0, 0, 500, 500));
        auto holder = constrained(root.get());
        // Framed at 300x200 before the child joins, so the child starts from the same size as
        // above; the constraints then resize the holder to 400x300 during layout.
        holder->setFrame(CGRectMake(0, 0, 300, 200));
        auto inner = plain(CGRectMake(10, 20, 100, 50));
        objc::send(inner, SEL_("setAutoresizingMask:"), mask);
        holder->addSubview(inner.get());
        edges(holder.get(), root.get(), {"topAnchor", "leadingAnchor"});
        size(holder.get(), "widthAnchor", 400);
        size(holder.get(), "heightAnchor", 300);
        root->layoutIfNeeded();
        // The mask must give the same frame when the resize comes from the engine rather than from
        // setFrame.
        expectFrame(inner.get(), after);
    }
}

// A multi-line label given only its edges: the first pass learns its width, the
// second reads its wrapped height at that width, and a narrower superview
// makes it taller again.
TEST_F(LayoutTest, AWrappingLabelTakesTheHeightOfItsTextAtTheWidthLayoutGivesIt) {
    auto container = plain(CGRectMake(0, 0, 390, 600));
    std::string words;
    // Forty copies of "word " make a text far wider than 330, so it must wrap.
    for (int i = 0; i < 40; ++i) words += "word ";
    auto label = UILabel::make(words);
    objc::send(label, SEL_("setNumberOfLines:"), 0L);
    objc::send(label, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
    container->addSubview(label.get());
    edges(label.get(), container.get(), {"topAnchor", "leadingAnchor", "trailingAnchor"}, 30);
    for (double width : {390.0, 250.0}) {
        objc::send(container, SEL_("setFrame:"), CGRectMake(0, 0, width, 600));
        container->layoutIfNeeded();
        // Insets of 30 on both sides: 390 gives 330 and 250 gives 190.
        EXPECT_DOUBLE_EQ(label->frame().size.width, width - 60);
        // The height matches the label's fitting size at the width layout gave it, which shows the
        // second pass measured at that width.
        EXPECT_DOUBLE_EQ(label->frame().size.height, label->fittingSize(width - 60).height) << width;
        // More than twice the height at a width of 10000, which fits the text on one line, so the
        // label has wrapped onto several lines.
        EXPECT_GT(label->frame().size.height, label->fittingSize(10000).height * 2) << "several lines at " << width;
    }
}

// Views joining and leaving a tree already laid out enter and leave its engine
// as they are, with their constraints; the frames must be those an engine built
// afresh for the tree as it now is gives, and the engine is kept.
TEST_F(LayoutTest, ViewsJoiningOrLeavingALaidOutTreeGetTheFramesOfAFreshLayout) {
    struct Tree {
        objc::Ref<UIView> root, band, body, footer;
    };
    // Pinned to all four sides of the parent's margins guide, so the parent's height follows the
    // label's wrapped height.
    auto wrappingLabel = [](UIView* parent) {
        auto label = UILabel::make("Keeps read receipts to yourself until you switch it back on in these settings");
        objc::send(label, SEL_("setNumberOfLines:"), 0L);
        objc::send(label, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
        parent->addSubview(label.get());
        ObjectRef guide = objc::send<ObjectRef>(parent, SEL_("layoutMarginsGuide"));
        edges(label.get(), guide.get(), {"topAnchor", "bottomAnchor", "leadingAnchor", "trailingAnchor"});
        return label;
    };
    // A card under the body, holding a wrapping label in its margins.
    auto card = [&](Tree& t) {
        auto view = constrained(t.root.get());
        pin(anchor(view, "topAnchor"), anchor(t.body, "bottomAnchor"), 10);
        edges(view.get(), t.root.get(), {"leadingAnchor", "trailingAnchor"}, 20);
        wrappingLabel(view.get());
        return view;
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"a subtree with its own constraints joins", [&](Tree& t) { card(t); }},
        {"a view placed by its mask joins a view placed by constraints",
         [](Tree& t) {
             auto view = plain(CGRectMake(10, 5, 100, 20));
             // Autoresizing mask left on, so its frame becomes constraints against a superview
             // that constraints place.
             view->setAutoresizingMask(uikit::kFlexibleWidth);
             t.body->addSubview(view.get());
         }},
        {"a subtree leaves with the constraints tying it to the rest",
         [](Tree& t) { t.body->removeFromSuperview(); }},
        {"a subtree leaves, changes while away, then joins elsewhere",
         [&](Tree& t) {
             auto moved = card(t);
             t.root->layoutIfNeeded();
             moved->removeFromSuperview();
             // Its label's top pin moves while it is out of the tree: only the new one may act.
             for (auto& c : moved->constraints())
                 if (c->firstAttribute == uikit::Attribute::Top) objc::send(c, SEL_("setConstant:"), 20.0);
             t.band->addSubview(moved.get());
             // The card's old pin to the body and its edge pins to the root went away when it
             // left, so these are the only pins placing it now.
             edges(moved.get(), t.band.get(), {"topAnchor", "leadingAnchor", "trailingAnchor"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.root = plain(CGRectMake(0, 0, 390, 700));
        t.band = constrained(t.root.get());
        edges(t.band.get(), t.root.get(), {"topAnchor", "leadingAnchor", "trailingAnchor"});
        size(t.band.get(), "heightAnchor", 44);
        t.body = constrained(t.root.get());
        pin(anchor(t.body, "topAnchor"), anchor(t.band, "bottomAnchor"), 8);
        edges(t.body.get(), t.root.get(), {"leadingAnchor", "trailingAnchor"}, 16);
        wrappingLabel(t.body.get());
        // The footer follows the body, and falls back to the band when the body leaves.
        t.footer = constrained(t.root.get(), {-1, 30});
        edges(t.footer.get(), t.root.get(), {"leadingAnchor", "trailingAnchor"});
        pin(anchor(t.footer, "topAnchor"), anchor(t.body, "bottomAnchor"), 12);
        // The footer may never rise above the band's bottom, and a priority-1 equality pulls it
        // there; while the body is present the required pin 12 below the body wins.
        pin(anchor(t.footer, "topAnchor"), anchor(t.band, "bottomAnchor"), 0, "GreaterThanOrEqual");
        auto nearBand = objc::send<ObjectRef>(anchor(t.footer, "topAnchor"), SEL_("constraintEqualToAnchor:"), anchor(t.band, "bottomAnchor"));
        objc::send(nearBand, SEL_("setPriority:"), 1.0);
        objc::send(nearBand, SEL_("setActive:"), true);
        t.root->layoutIfNeeded();
        // Kept to show that each change below updates this same engine rather than building a new
        // one.
        uikit::LayoutEngine* engine = t.root->layoutEngine();
        ASSERT_TRUE(engine);

        c.change(t);
        t.root->layoutIfNeeded();
        EXPECT_EQ(t.root->layoutEngine(), engine) << "the engine is kept";
        std::vector<std::pair<UIView*, CGRect>> laidOut;
        // Records every frame in depth-first order from the root, as the incrementally updated
        // engine laid them out.
        std::function<void(UIView*)> collect = [&](UIView* v) {
            laidOut.emplace_back(v, v->frame());
            for (auto& child : v->subviews()) collect(child.get());
        };
        collect(t.root.get());

        // Drops the engine and marks every recorded view, so the next pass rebuilds from scratch;
        // its frames must match the recorded ones.
        t.root->invalidateLayoutEngine();
        for (auto& [view, frame] : laidOut) view->setNeedsLayout();
        t.root->layoutIfNeeded();
        ASSERT_NE(t.root->layoutEngine(), nullptr);
        for (auto& [view, frame] : laidOut) {
            SCOPED_TRACE(uikit::itemDescription(view));
            expectFrame(view, frame);
        }
        if (!t.body->superview()) {
            // With the body gone only the low-priority equality places the footer, at the band's
            // bottom, 44.
            EXPECT_NEAR(t.footer->frame().origin.y, 44, 1e-6) << "the body's constraints left with it";
            // Its own constraints still hold in its own tree.
            objc::send(t.body, SEL_("setFrame:"), CGRectMake(0, 0, 200, 300));
            t.body->layoutIfNeeded();
            // The body is a plain view with margins 8, so its label spans 8 to 192 across and 8 to
            // 292 down: (8, 8, 184, 284).
            expectFrame(t.body->subviews().front().get(), CGRectMake(8, 8, 184, 284));
        }
    }
}
