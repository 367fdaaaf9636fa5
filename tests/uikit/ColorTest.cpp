// Colours from components and dynamic colours that follow the device's
// appearance each time a view draws.

#include "UIKitTestSupport.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITraitCollection.h"

namespace {

// Every dynamic colour made here records the userInterfaceStyle its provider is asked with in
// stylesAsked, so a test can see when and with which traits a colour was resolved.
class ColorTest : public UIKitTest {
protected:
    static objc::Ref<UIColor> classColor(const char* name) {
        // Sends the named class method, such as "whiteColor", to the colour class.
        return objc::send<objc::Ref<UIColor>>(UIColor::cls(), sel_registerName(name));
    }
    // A dynamic colour as the screens make one: white when dark, black otherwise,
    // each made anew by asking the colour class.
    objc::ObjectRef dynamicColor() {
        // Captures this only to record the style; style 2 gives white and every other style gives
        // black.
        auto provider = objc::makeBlock<objc::ObjectRef(id)>([this](id traits) -> objc::ObjectRef {
            long style = objc::send<long>(traits, SEL_("userInterfaceStyle"));
            stylesAsked.push_back(style);
            return objc::send<objc::ObjectRef>(UIColor::cls(), style == 2 ? SEL_("whiteColor") : SEL_("blackColor"));
        });
        auto color = objc::send<objc::ObjectRef>(UIColor::cls(), SEL_("alloc"));
        return objc::send<objc::ObjectRef>(color, SEL_("initWithDynamicProvider:"), provider);
    }
    static void setDevice(const char* field, const char* value) {
        // A failed ASSERT returns from this helper only; the test keeps running.
        ASSERT_TRUE(platform::Device::shared().set(field, value));
    }
    std::vector<long> stylesAsked;
};

TEST_F(ColorTest, ColoursFromComponents) {
    struct Case {
        objc::Ref<UIColor> color;
        double r, g, b, a;
    } cases[] = {
        {classColor("whiteColor"), 1, 1, 1, 1},
        {classColor("blackColor"), 0, 0, 0, 1},
        {classColor("clearColor"), 0, 0, 0, 0},
        {classColor("lightGrayColor"), 2.0 / 3, 2.0 / 3, 2.0 / 3, 1},
        {objc::send<objc::Ref<UIColor>>(UIColor::cls(), SEL_("colorWithWhite:alpha:"), 0.25, 0.5), 0.25, 0.25, 0.25,
         0.5},
        {objc::send<objc::Ref<UIColor>>(objc::send<objc::ObjectRef>(UIColor::cls(), SEL_("alloc")),
                                        SEL_("initWithRed:green:blue:alpha:"), 0.6, 0.6, 1.5, 1.0),
         0.6, 0.6, 1, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.color);
        EXPECT_DOUBLE_EQ(c.color->red, c.r);
        EXPECT_DOUBLE_EQ(c.color->green, c.g);
        EXPECT_DOUBLE_EQ(c.color->blue, c.b);
        EXPECT_DOUBLE_EQ(c.color->alpha, c.a);
    }
}

TEST_F(ColorTest, ADynamicColourResolvesAgainAfterTheAppearanceChanges) {
    auto label = UILabel::make("Hello");
    objc::send(label, SEL_("setTextColor:"), dynamicColor());
    auto white = classColor("whiteColor");
    auto black = classColor("blackColor");

    // rendering resolves the colour at each draw, so light, dark, light asks the provider with
    // styles 1, 2 and 1 in that order.
    EXPECT_TRUE(objc::send<bool>(label->rendering().color, SEL_("isEqual:"), black));
    setDevice("appearance", "dark");
    EXPECT_TRUE(objc::send<bool>(label->rendering().color, SEL_("isEqual:"), white));
    setDevice("appearance", "light");
    EXPECT_TRUE(objc::send<bool>(label->rendering().color, SEL_("isEqual:"), black));
    EXPECT_EQ(stylesAsked, (std::vector<long>{1, 2, 1})) << "asked at each draw, with the view's traits";

    // Any view draws with the device's traits.
    auto view = UIView::make();
    // A view made with no label or window reports style 2 once the device is dark, and a dynamic
    // colour resolved in it gives white.
    setDevice("appearance", "dark");
    EXPECT_EQ(objc::send<long>(objc::send<objc::ObjectRef>(view, SEL_("traitCollection")), SEL_("userInterfaceStyle")),
              2);
    EXPECT_TRUE(objc::send<bool>(UIColor::resolvedIn(dynamicColor().get(), view.get()), SEL_("isEqual:"), white));
}

TEST_F(ColorTest, ATraitCollectionGivenByTheCallerIsWhatTheProviderSees) {
    auto color = dynamicColor();
    // Each style reaches the provider unchanged, and only 2 resolves to white, whose red is 1.
    for (long style : {0L, 1L, 2L}) {
        auto traits = objc::send<objc::ObjectRef>(UITraitCollection::cls(),
                                                  SEL_("traitCollectionWithUserInterfaceStyle:"), style);
        auto resolved = objc::send<objc::Ref<UIColor>>(color, SEL_("resolvedColorWithTraitCollection:"), traits);
        EXPECT_EQ(resolved->red, style == 2 ? 1 : 0) << style;
    }
    EXPECT_EQ(stylesAsked, (std::vector<long>{0, 1, 2}));
    // A plain colour resolves to itself.
    auto plain = classColor("lightGrayColor");
    // A colour that is not dynamic returns the same object, even for nil traits.
    EXPECT_EQ(objc::send<objc::ObjectRef>(plain, SEL_("resolvedColorWithTraitCollection:"), nullptr).get(),
              plain.get());
}

TEST_F(ColorTest, DynamicColoursExistFromSystem13) {
    struct Case {
        const char* system;
        bool answers;
    } cases[] = {{"12.4", false}, {"12.99.9", false}, {"13.0", true}, {"16.0", true}};
    for (const auto& c : cases) {
        setDevice("system", c.system);
        auto color = objc::send<objc::ObjectRef>(UIColor::cls(), SEL_("alloc"));
        EXPECT_EQ(objc::send<bool>(color, SEL_("respondsToSelector:"), SEL_("initWithDynamicProvider:")), c.answers)
            << c.system;
        EXPECT_EQ(platform::systemVersionAtLeast(13, 0, 0), c.answers) << c.system;
        if (!c.answers) {
            // Without the initializer, making a dynamic colour throws UnrecognizedSelector.
            EXPECT_THROW(dynamicColor(), UnrecognizedSelector) << c.system;
        }
    }
}

TEST_F(ColorTest, ALabelsDefaultTextColourFollowsTheAppearance) {
    auto label = UILabel::make("Hello");
    EXPECT_EQ(label->rendering().color->red, 0);
    setDevice("appearance", "dark");
    EXPECT_EQ(label->rendering().color->red, 1);
    // On 12.0 the default text colour is plain black though the appearance is still dark.
    setDevice("system", "12.0");  // no dynamic colours: plain black
    EXPECT_EQ(label->rendering().color->red, 0);
}

}  // namespace
