/*
 * Tests the host's ad classes and methods twice: first with the host alone, where every ad method
 * runs its own code and gives a real answer, then after the library is loaded, where each gives a
 * fixed empty answer without running host code. The host-only tests skip themselves when the
 * library is already in the process, since a load cannot be undone; gtest's default order runs
 * them before the AdBlock fixture loads it. The last test reads the transcript written since the
 * load for lines that name an ad class.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AdMethodCalls.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIView.h"

namespace {

using host::AdAnswer;
using host::AdLevel;

// Writes Objective-C notation, "+[Class sel]" for class methods and "-[Class sel]" for instance
// methods; it labels failures and is the key for the duplicate check.
std::string nameOf(const host::AdMethod& m) {
    return std::string(m.level == AdLevel::Class ? "+[" : "-[") + m.className + " " + m.selector + "]";
}

// The host alone: these run before the library is loaded in this process.

TEST(HostAds, TheAppHasTheAdMachineryThatIsSilenced) {
    std::set<std::string> classes;
    for (const host::AdClass& c : host::adClasses()) {
        classes.insert(c.name);
        EXPECT_NE(objc_getClass(c.name), nullptr) << c.name;
    }
    // Repeated class names would collapse in the set, so this count also rules out a class listed
    // twice.
    EXPECT_EQ(classes.size(), 53u);

    std::map<std::pair<AdAnswer, AdLevel>, int> counts;
    int initialize = 0;
    std::set<std::string> methods;
    for (const host::AdMethod& m : host::adMethods()) {
        ++counts[{m.behaviour.answer, m.level}];
        methods.insert(nameOf(m));
        if (std::string(m.selector) == "initialize") ++initialize;
        // Each method must belong to one of the listed classes.
        EXPECT_TRUE(classes.count(m.className)) << nameOf(m);
    }
    // The seven expected counts below add up to 40+10+8+1+35+7+35 = 136, so distinct names
    // equalling the entry count means no entry repeats.
    EXPECT_EQ(methods.size(), 136u) << "no method twice";
    using Key = std::pair<AdAnswer, AdLevel>;
    // Initialised answers appear only at instance level; the other three answers occur at both
    // levels.
    const std::map<Key, int> expected{
        {{AdAnswer::Object, AdLevel::Instance}, 40},      {{AdAnswer::Object, AdLevel::Class}, 10},
        {{AdAnswer::Yes, AdLevel::Instance}, 8},          {{AdAnswer::Yes, AdLevel::Class}, 1},
        {{AdAnswer::Nothing, AdLevel::Instance}, 35},     {{AdAnswer::Nothing, AdLevel::Class}, 7},
        {{AdAnswer::Initialised, AdLevel::Instance}, 35},
    };
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(initialize, 6);
}

TEST(HostAds, WithoutTheLibraryEveryAdMethodRunsTheHostsCode) {
    if (adtest::libraryLoaded()) GTEST_SKIP() << "the library is already loaded in this process";
    for (auto which : {adtest::Arguments::Zero, adtest::Arguments::Set}) {
        for (const host::AdMethod& m : host::adMethods()) {
            adtest::Outcome out = adtest::call(m, which);
            EXPECT_TRUE(out.hostCodeRan) << nameOf(m);
            switch (m.behaviour.answer) {
                case AdAnswer::Object:
                    // Object needs a non-null object, while Initialised only checks that the
                    // receiver was not freed.
                    EXPECT_TRUE(std::holds_alternative<objc::ObjectRef>(out.result) &&
                                std::get<objc::ObjectRef>(out.result))
                        << nameOf(m);
                    break;
                case AdAnswer::Yes:
                    EXPECT_EQ(std::get<bool>(out.result), true) << nameOf(m);
                    break;
                case AdAnswer::Nothing:
                    EXPECT_TRUE(std::holds_alternative<std::monostate>(out.result)) << nameOf(m);
                    break;
                case AdAnswer::Initialised:
                    EXPECT_TRUE(out.receiverSurvived) << nameOf(m);
                    break;
            }
        }
    }
}

TEST(HostAds, TheHostsViewInitialiserRunsUIViewsOwn) {
    if (adtest::libraryLoaded()) GTEST_SKIP() << "the library is already loaded in this process";
    // alloc followed by initWithFrame:, the way the host builds an ad view; the width of 30 shows
    // the frame reached UIView's initialiser.
    auto view = objc::send<objc::ObjectRef>(objc::send<objc::ObjectRef>(objc_getClass("FBAdView"), SEL_("alloc")),
                                            SEL_("initWithFrame:"), CGRectMake(1, 2, 30, 40));
    ASSERT_NE(objc::as<UIView>(view), nullptr);
    EXPECT_EQ(objc::send<CGRect>(view, SEL_("frame")).size.width, 30);
}

// With the library loaded.

class AdBlock : public ::testing::Test {
protected:
    // Runs once before the first AdBlock test; mark_ is the transcript size before the load, so
    // the warning check reads only lines written from the load onwards.
    static void SetUpTestSuite() {
        mark_ = platform::Transcript::shared().size();
        adtest::loadLibrary();
    }
    static inline std::size_t mark_ = 0;
};

TEST_F(AdBlock, EveryAdMethodAnswersItsFixedAnswerWithoutRunningTheHost) {
    for (auto which : {adtest::Arguments::Zero, adtest::Arguments::Set}) {
        for (const host::AdMethod& m : host::adMethods()) {
            adtest::Outcome out = adtest::call(m, which);
            EXPECT_FALSE(out.hostCodeRan) << nameOf(m);
            switch (m.behaviour.answer) {
                case AdAnswer::Object:
                    // With the library loaded, Object answers nil, Yes answers NO, and Initialised
                    // answers nil and frees the receiver it was given.
                    EXPECT_TRUE(std::holds_alternative<objc::ObjectRef>(out.result) &&
                                !std::get<objc::ObjectRef>(out.result))
                        << nameOf(m) << " returns nil";
                    break;
                case AdAnswer::Yes:
                    EXPECT_EQ(std::get<bool>(out.result), false) << nameOf(m) << " returns NO";
                    break;
                case AdAnswer::Nothing:
                    EXPECT_TRUE(std::holds_alternative<std::monostate>(out.result)) << nameOf(m);
                    break;
                case AdAnswer::Initialised:
                    EXPECT_FALSE(std::get<objc::ObjectRef>(out.result)) << nameOf(m) << " refuses";
                    EXPECT_FALSE(out.receiverSurvived) << nameOf(m) << " frees the object it was given";
                    break;
            }
        }
    }
}

TEST_F(AdBlock, CreationExpressionsOfAdObjectsYieldNil) {
    for (const char* name : {"FBInstreamAdContentView", "FBVideoAdContentView",
                             "FBVideoAdsGapRuleValidationDebugViewController", "FBAdURLSession", "FBInterstitialAd"}) {
        EXPECT_FALSE(objc::send<objc::ObjectRef>(objc_getClass(name), SEL_("new"))) << name;
    }
    // The weak reference watches the raw allocation; it expires only if the refusing initialiser
    // frees it, so alloc followed by init leaves nothing alive.
    objc::WeakRef<objc_object> allocation;
    objc::ObjectRef view = [&] {
        objc::ObjectRef fresh = objc::send<objc::ObjectRef>(objc_getClass("FBAdView"), SEL_("alloc"));
        allocation = objc::WeakRef<objc_object>(fresh.get());
        return objc::send<objc::ObjectRef>(fresh, SEL_("initWithFrame:"), CGRectMake(0, 0, 320, 50));
    }();
    EXPECT_FALSE(view);
    EXPECT_TRUE(allocation.expired());
}

TEST_F(AdBlock, InstallsEveryReplacementWithoutAWarning) {
    // Any line containing "[" followed by an ad class name and a space counts as a warning about
    // replacing that class.
    for (const std::string& line : platform::Transcript::shared().since(mark_)) {
        for (const host::AdClass& c : host::adClasses())
            EXPECT_EQ(line.find(std::string("[") + c.name + " "), std::string::npos) << line;
    }
}

}  // namespace
