// The helpers by which library code makes and asks platform objects: the
// initialiser is the one named, a typed object of another type is nil, and
// only askIfAnswered turns an unanswered getter into nil.

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/PlatformAccess.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

using objc::ObjectRef;

namespace {

TEST(PlatformAccess, NewObjectRunsTheNamedInitialiser) {
    ObjectRef label = vorl::newObject("UILabel", SEL_("initWithFrame:"), CGRectMake(1, 2, 30, 40));
    ASSERT_TRUE(label);
    EXPECT_EQ(object_getClass(label.get()), objc::requireClass("UILabel"));
    CGRect frame = objc::send<CGRect>(label, SEL_("frame"));
    EXPECT_EQ(frame.origin.x, 1);
    EXPECT_EQ(frame.size.height, 40);
}

TEST(PlatformAccess, TypedNewObjectIsNilForAnotherType) {
    EXPECT_TRUE(vorl::newObject<UIView>("UILabel"));  // a subclass is a UIView
    EXPECT_FALSE(vorl::newObject<UILabel>("UIView"));
}

TEST(PlatformAccess, NewObjectOfAnUnknownClassThrows) {
    EXPECT_THROW(vorl::newObject("NoSuchPlatformClass"), std::logic_error);
}

TEST(PlatformAccess, AskIfAnsweredGivesNilWhereAskWouldNot) {
    ObjectRef view = vorl::newObject("UIView");
    ObjectRef text = objc::str("seven");
    struct Case {
        const char* what;
        id receiver;
        SEL getter;
        bool answered;
    };
    const Case cases[] = {
        {"an object getter", view.get(), SEL_("layoutMarginsGuide"), true},
        {"nil", nullptr, SEL_("layoutMarginsGuide"), false},
        {"a getter nothing answers", view.get(), SEL_("noSuchGetter"), false},
        {"a getter answering a number", text.get(), SEL_("length"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRef answer = vorl::askIfAnswered(c.receiver, c.getter);
        EXPECT_EQ(static_cast<bool>(answer), c.answered);
        if (c.answered) {
            EXPECT_EQ(answer.get(), vorl::ask(c.receiver, c.getter).get());
        }
    }
    EXPECT_THROW(vorl::ask(view, SEL_("noSuchGetter")), UnrecognizedSelector);
}

}  // namespace
