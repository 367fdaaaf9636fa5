/*
 * Defines the tour page class at run time and backs each instance with the Page struct. Both
 * initialisers create the picture view and the two labels. viewDidLoad adds them to the root view
 * and stacks them by constraints: the picture on top, the heading below it and the text under
 * that. The owner fills the views between init and view loading, and the layout reads them through
 * their accessors.
 */
#include "Page.h"

#include "SuperSend.h"
#include "ViewBuilding.h"
#include "common/PlatformAccess.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

using objc::ObjectRef;
using namespace vorl::view;
using vorl::ask;

Class Page::cls() { return objc::namedClass<"Page">(); }

namespace {

// Builds and styles the three views on the instance before calling the superclass's init, so they
// exist for the owner to fill as soon as the page is made.
ObjectRef Page_initWithNibNameBundle(id self, SEL, id, id) {
    auto& page = objc::self<Page>(self);
    page.displayImageView = vorl::newObject("CustomImageView");
    objc::send(page.displayImageView, SEL_("setContentMode:"), long{uikit::kContentModeScaleAspectFit});
    objc::send(page.displayImageView, SEL_("setClipsToBounds:"), true);

    page.headingLabel = vorl::newObject("UILabel");
    objc::send(page.headingLabel, SEL_("setFont:"),
               objc::send<ObjectRef>(objc::requireClass("UIFont"), SEL_("systemFontOfSize:weight:"), 18.0,
                                     UIFontWeightSemibold));
    objc::send(page.headingLabel, SEL_("setTextAlignment:"), long{NSTextAlignmentLeft});

    page.subLabel = vorl::newObject("UILabel");
    objc::send(page.subLabel, SEL_("setFont:"),
               objc::send<ObjectRef>(objc::requireClass("UIFont"), SEL_("preferredFontForTextStyle:"),
                                     objc::str(UIFontTextStyleSubheadline)));
    objc::send(page.subLabel, SEL_("setTextAlignment:"), long{NSTextAlignmentLeft});
    // Zero lines lets the text wrap onto as many lines as it needs.
    objc::send(page.subLabel, SEL_("setNumberOfLines:"), 0L);
    objc::send(page.subLabel, SEL_("setAdjustsFontSizeToFitWidth:"), true);
    return vorl::sendSuper<ObjectRef>(Page::cls(), self, SEL_("init"));
}

// Goes through initWithNibName:bundle: with nil name and bundle, so a page made with plain init
// gets the same three views.
ObjectRef Page_init(id self, SEL) {
    return objc::send<ObjectRef>(self, SEL_("initWithNibName:bundle:"), nullptr, nullptr);
}

void Page_viewDidLoad(id self, SEL cmd) {
    vorl::sendSuper(Page::cls(), self, cmd);
    ObjectRef view = objc::send<ObjectRef>(self, SEL_("view"));
    objc::send(view, SEL_("setBackgroundColor:"),
               objc::send<ObjectRef>(objc::requireClass("UIColor"), SEL_("dynamicBackgroundColor")));
    ObjectRef image = objc::send<ObjectRef>(self, SEL_("displayImageView"));
    ObjectRef heading = objc::send<ObjectRef>(self, SEL_("headingLabel"));
    ObjectRef text = objc::send<ObjectRef>(self, SEL_("subLabel"));
    // The views must share the root view as an ancestor before any constraint between them is
    // activated.
    for (const ObjectRef& subview : {image, heading, text}) objc::send(view, SEL_("addSubview:"), subview);

    // Taken once: the picture keeps this height when the view is resized later.
    double height = objc::send<CGRect>(view, SEL_("frame")).size.height;
    // A view 800 points high gives the picture 0.5 × 800 + 10 = 410 points.
    anchor(image, {.top = ask(view, SEL_("topAnchor")),
                   .left = ask(view, SEL_("leftAnchor")),
                   .right = ask(view, SEL_("rightAnchor")),
                   .height = 0.5 * height + 10});
    // The heading sits 20 points below the picture and 30 points in from each side, at a fixed
    // height of 26.44 points.
    anchor(heading, {.top = ask(image, SEL_("bottomAnchor")),
                     .left = ask(view, SEL_("leftAnchor")),
                     .right = ask(view, SEL_("rightAnchor")),
                     .paddingTop = 20,
                     .paddingLeft = 30,
                     .paddingRight = 30,
                     .height = 26.44});
    // The text takes the heading's left and right edges, so it shares the 30-point insets, and
    // starts 6 points below the heading.
    anchor(text, {.top = ask(heading, SEL_("bottomAnchor")),
                  .left = ask(heading, SEL_("leftAnchor")),
                  .right = ask(heading, SEL_("rightAnchor")),
                  .paddingTop = 6});
    ObjectRef margins = objc::send<ObjectRef>(view, SEL_("layoutMarginsGuide"));
    // This is a ceiling, not a pin: the text's bottom may end anywhere up to 16 points above the
    // bottom layout margin, so short text leaves space below it.
    ObjectRef aboveMargin =
        objc::send<ObjectRef>(ask(text, SEL_("bottomAnchor")), SEL_("constraintLessThanOrEqualToAnchor:constant:"),
                              ask(margins, SEL_("bottomAnchor")), -16.0);
    objc::send(aboveMargin, SEL_("setActive:"), true);
}

// Getter and setter templates, instantiated once per field for the accessors registered below.
template <ObjectRef Page::*Field>
ObjectRef get(id self, SEL) {
    return objc::self<Page>(self).*Field;
}
template <ObjectRef Page::*Field>
void set(id self, SEL, id value) {
    objc::self<Page>(self).*Field = value;
}

}  // namespace

void vorl::definePage() {
    objc::ClassBuilder("Page", "UIViewController")
        .instances<Page>()
        .method("init", &Page_init)
        .method("initWithNibName:bundle:", &Page_initWithNibNameBundle)
        .method("viewDidLoad", &Page_viewDidLoad)
        .method("displayImageView", &get<&Page::displayImageView>)
        .method("setDisplayImageView:", &set<&Page::displayImageView>)
        .method("headingLabel", &get<&Page::headingLabel>)
        .method("setHeadingLabel:", &set<&Page::headingLabel>)
        .method("subLabel", &get<&Page::subLabel>)
        .method("setSubLabel:", &set<&Page::subLabel>)
        .build();
}
