// A tour page's layout: the picture over the top half and 10 points, the
// heading 20 below it and inset 30, the text below the heading and held at
// least 16 points above the bottom margin.

#include "platform/foundation/NSString.h"
#include "platform/uikit/UILabel.h"
#include "tests/support/LibraryFixture.h"

namespace {

using objc::ObjectRef;

// A page whose view is 600 points high when it loads.
void loadTallView(id self, SEL) { objc::send(self, SEL_("setView:"), UIView::make(CGRectMake(0, 0, 390, 600))); }

class PageLayoutTest : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        static bool defined = [] {
            objc::ClassBuilder("TallPage", "Page").method("loadView", &loadTallView).build();
            return true;
        }();
        (void)defined;
    }

    // A page filled as the tour fills one, laid out at its loading size.
    static ObjectRef laidOutPage(const std::string& text) {
        ObjectRef page = objc::makeObject(objc::requireClass("TallPage"));
        objc::send(objc::send<ObjectRef>(page, SEL_("headingLabel")), SEL_("setText:"), objc::str("Privacy"));
        ObjectRef subLabel = objc::send<ObjectRef>(page, SEL_("subLabel"));
        objc::send(subLabel, SEL_("setText:"), objc::str(text));
        // Wrapped at the width it gets, so that it asks for its full height at once.
        objc::send(subLabel, SEL_("setPreferredMaxLayoutWidth:"), 330.0);
        objc::send(objc::send<ObjectRef>(page, SEL_("view")), SEL_("layoutIfNeeded"));
        return page;
    }
    static CGRect frameOf(id page, const char* field) {
        return objc::send<CGRect>(objc::send<ObjectRef>(page, sel_registerName(field)), SEL_("frame"));
    }
};

TEST_F(PageLayoutTest, APageOf600PointsGetsA310PointPictureAndTheHeadingBelowIt) {
    ObjectRef page = laidOutPage("Reads stay unread.");
    EXPECT_EQ(frameOf(page, "displayImageView"), CGRectMake(0, 0, 390, 310));
    CGRect heading = frameOf(page, "headingLabel");
    EXPECT_EQ(heading.origin.x, 30);
    EXPECT_EQ(heading.origin.y, 330);
    EXPECT_EQ(heading.size.width, 330);
    EXPECT_DOUBLE_EQ(heading.size.height, 26.44);
    CGRect text = frameOf(page, "subLabel");
    EXPECT_DOUBLE_EQ(text.origin.y, 330 + 26.44 + 6);
    EXPECT_EQ(text.origin.x, 30);
    EXPECT_EQ(text.size.width, 330);
    EXPECT_GT(text.size.height, 0);
}

TEST_F(PageLayoutTest, ALongTextEndsAtLeast16PointsAboveTheBottomMargin) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "Every switch takes effect at the next call. ";
    ObjectRef page = laidOutPage(text);
    ObjectRef view = objc::send<ObjectRef>(page, SEL_("view"));
    CGRect margins = objc::send<CGRect>(objc::send<ObjectRef>(view, SEL_("layoutMarginsGuide")), SEL_("layoutFrame"));
    CGRect frame = frameOf(page, "subLabel");
    EXPECT_DOUBLE_EQ(frame.origin.y + frame.size.height, margins.origin.y + margins.size.height - 16);
}

TEST_F(PageLayoutTest, ThePictureKeepsTheHeightTakenWhenTheViewLoaded) {
    ObjectRef page = laidOutPage("Short.");
    ObjectRef view = objc::send<ObjectRef>(page, SEL_("view"));
    objc::send(view, SEL_("setFrame:"), CGRectMake(0, 0, 390, 800));
    objc::send(view, SEL_("layoutIfNeeded"));
    EXPECT_EQ(frameOf(page, "displayImageView"), CGRectMake(0, 0, 390, 310));
}

}  // namespace
