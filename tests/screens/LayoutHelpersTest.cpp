// The shared anchoring operation on views and the three appearance-following colours.

#include "platform/foundation/NSString.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UITraitCollection.h"
#include "tests/support/LibraryFixture.h"

namespace {

using objc::ObjectRef;

// Adds nothing to LibraryFixture, so every test here, and DynamicColorTest below, gets the library
// fixture's setup and teardown unchanged.
class LayoutHelpersTest : public LibraryFixture {};

// One anchoring call on a view inside a 300 × 200 container.
struct AnchorCase {
    const char* name;
    // A false flag passes nil for that edge, so no constraint is made for it, whatever its padding
    // says.
    bool top, bottom, left, right;
    double paddingTop, paddingBottom, paddingLeft, paddingRight, width, height;
    // The expected count across container and view together, written as edges plus sizes: "3 + 1"
    // is three edge constraints and one size constraint.
    std::size_t constraints;
    CGRect frame;  // where the view ends up; unchecked when the call leaves it undetermined
    // False where no edge pins the view's position, so its frame after layout is not determined;
    // the frame field is then left empty.
    bool checkFrame = true;
};

TEST_F(LayoutHelpersTest, AnchorPinsEachGivenEdgeInwardAndFixesNonZeroSizes) {
    // In the second case the container is 300 × 200, the height is 20 and the bottom inset is 18,
    // so y = 200 − 18 − 20 = 162 and the width is 300 − 8 = 292. In the third, x = 30, the width
    // is 300 − 30 − 40 = 230, y = 10 and the height is 200 − 10 − 20 = 170.
    const AnchorCase cases[] = {
        {"top, left and right inset 8, height 32", true, false, true, true, 8, 0, 8, 8, 0, 32, 3 + 1,
         CGRectMake(8, 8, 284, 32)},
        {"bottom 18 and right 8 move inward", false, true, true, true, 0, 18, 0, 8, 0, 20, 3 + 1,
         CGRectMake(0, 162, 292, 20)},
        {"all four edges", true, true, true, true, 10, 20, 30, 40, 0, 0, 4, CGRectMake(30, 10, 230, 170)},
        {"a negative padding moves outward", true, false, true, false, -10, 0, -5, 0, 50, 60, 2 + 2,
         CGRectMake(-5, -10, 50, 60)},
        {"width 40 and height 0: only a width", false, false, false, false, 0, 0, 0, 0, 40, 0, 1, {}, false},
        {"width 0 and height 32: only a height", false, false, false, false, 0, 0, 0, 0, 0, 32, 1, {}, false},
        {"nothing given: no constraint", false, false, false, false, 8, 8, 8, 8, 0, 0, 0, {}, false},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new container and view, so constraints from an earlier case cannot add
        // to this one's count or layout.
        auto container = UIView::make(CGRectMake(0, 0, 300, 200));
        auto view = UIView::make(CGRectMake(1, 2, 3, 4));
        container->addSubview(view.get());
        // Yields the container's anchor object for a given edge and nil otherwise, the way a
        // caller leaves an edge out.
        auto anchor = [&](bool given, const char* name) {
            return given ? objc::send<ObjectRef>(container, sel_registerName(name)) : nullptr;
        };
        objc::send(
            view,
            SEL_("anchorWithTop:bottom:left:right:paddingTop:paddingBottom:paddingLeft:paddingRight:width:height:"),
            anchor(c.top, "topAnchor"), anchor(c.bottom, "bottomAnchor"), anchor(c.left, "leftAnchor"),
            anchor(c.right, "rightAnchor"), c.paddingTop, c.paddingBottom, c.paddingLeft, c.paddingRight, c.width,
            c.height);
        // Expected in every case, including the one that makes no constraint at all.
        EXPECT_FALSE(view->translatesAutoresizingMaskIntoConstraints());
        // The count is taken over both views, so the test does not fix which view holds which
        // constraint; only the view's own constraints are checked for equal relation and required
        // priority.
        std::size_t made = container->constraints().size() + view->constraints().size();
        EXPECT_EQ(made, c.constraints);
        for (auto& constraint : container->constraints()) EXPECT_TRUE(constraint->active);
        for (auto& constraint : view->constraints()) {
            EXPECT_TRUE(constraint->active);
            EXPECT_EQ(constraint->relation, uikit::Relation::Equal);
            EXPECT_EQ(constraint->priority, uikit::kPriorityRequired);
        }
        // Lays out the container so that the constraints are resolved into the view's frame before
        // it is compared.
        container->layoutIfNeeded();
        // A zero width or height means no size constraint was asked for, so only non-zero sizes
        // are checked.
        if (c.width != 0) {
            EXPECT_EQ(view->frame().size.width, c.width);
        }
        if (c.height != 0) {
            EXPECT_EQ(view->frame().size.height, c.height);
        }
        if (c.checkFrame) {
            EXPECT_EQ(view->frame(), c.frame);
        }
    }
}

// Left and right must be the absolute edges; with leading and trailing the attributes recorded
// below would differ.
TEST_F(LayoutHelpersTest, AnchorUsesTheAbsoluteLeftAndRightEdges) {
    auto container = UIView::make(CGRectMake(0, 0, 300, 200));
    auto view = UIView::make();
    container->addSubview(view.get());
    objc::send(view,
               SEL_("anchorWithTop:bottom:left:right:paddingTop:paddingBottom:paddingLeft:paddingRight:width:height:"),
               objc::send<ObjectRef>(container, SEL_("topAnchor")), nullptr,
               objc::send<ObjectRef>(container, SEL_("leftAnchor")),
               objc::send<ObjectRef>(container, SEL_("rightAnchor")), 0.0, 0.0, 8.0, 8.0, 0.0, 10.0);
    std::vector<uikit::Attribute> edges;
    for (auto& constraint : container->constraints()) edges.push_back(constraint->firstAttribute);
    // The container's constraints appear in the order of the call's arguments, with the nil bottom
    // skipped.
    EXPECT_EQ(edges, (std::vector{uikit::Attribute::Top, uikit::Attribute::Left, uikit::Attribute::Right}));
}

struct Rgba {
    double red, green, blue, alpha;
};

class DynamicColorTest : public LayoutHelpersTest {
protected:
    // Reads the colour from the class property named by `property`, builds a trait collection for
    // `style`, and returns the resolved components.
    static Rgba resolve(const char* property, long style) {
        ObjectRef color = objc::send<ObjectRef>(UIColor::cls(), sel_registerName(property));
        ObjectRef traits =
            objc::send<ObjectRef>(UITraitCollection::cls(), SEL_("traitCollectionWithUserInterfaceStyle:"), style);
        auto resolved = objc::send<objc::Ref<UIColor>>(color, SEL_("resolvedColorWithTraitCollection:"), traits);
        return {resolved->red, resolved->green, resolved->blue, resolved->alpha};
    }
};

// From system 13 the two appearances differ and an unspecified style resolves like light; before
// 13 each colour is its light value in both appearances.
TEST_F(DynamicColorTest, EachColourFollowsTheAppearanceFromSystem13AndIsFixedBefore) {
    const Rgba black{0, 0, 0, 1}, white{1, 1, 1, 1}, footerDark{0.14, 0.15, 0.15, 1}, footerLight{0.85, 0.86, 0.86, 1};
    struct Case {
        const char* property;
        Rgba dark, light;  // from system 13
        Rgba before13;     // whatever the appearance
    } cases[] = {
        {"dynamicBackgroundColor", black, white, white},
        {"dynamicTextColor", white, black, black},
        {"dynamicFooterColor", footerDark, footerLight, footerLight},
    };
    auto expectColor = [](Rgba have, Rgba want) {
        EXPECT_EQ(have.red, want.red);
        EXPECT_EQ(have.green, want.green);
        EXPECT_EQ(have.blue, want.blue);
        EXPECT_EQ(have.alpha, want.alpha);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // The assertion stops the case if the device setting is refused, since every expectation
        // after it depends on it.
        ASSERT_TRUE(platform::Device::shared().set("system", "13.0"));
        expectColor(resolve(c.property, UIUserInterfaceStyleDark), c.dark);
        expectColor(resolve(c.property, UIUserInterfaceStyleLight), c.light);
        expectColor(resolve(c.property, UIUserInterfaceStyleUnspecified), c.light);
        ASSERT_TRUE(platform::Device::shared().set("system", "12.4"));
        expectColor(resolve(c.property, UIUserInterfaceStyleDark), c.before13);
        expectColor(resolve(c.property, UIUserInterfaceStyleLight), c.before13);
    }
}

// Each read makes a new colour object with its own provider, yet two reads still resolve to equal
// colours in the dark style.
TEST_F(DynamicColorTest, EveryReadMakesANewColour) {
    for (const char* property : {"dynamicBackgroundColor", "dynamicTextColor", "dynamicFooterColor"}) {
        SCOPED_TRACE(property);
        auto first = objc::send<objc::Ref<UIColor>>(UIColor::cls(), sel_registerName(property));
        auto second = objc::send<objc::Ref<UIColor>>(UIColor::cls(), sel_registerName(property));
        EXPECT_NE(first.get(), second.get());
        EXPECT_NE(first->provider.get(), second->provider.get());
        auto dark = UITraitCollection::make(UIUserInterfaceStyleDark);
        EXPECT_TRUE(objc::send<bool>(objc::send<ObjectRef>(first, SEL_("resolvedColorWithTraitCollection:"), dark),
                                     SEL_("isEqual:"),
                                     objc::send<ObjectRef>(second, SEL_("resolvedColorWithTraitCollection:"), dark)));
    }
}

}  // namespace
