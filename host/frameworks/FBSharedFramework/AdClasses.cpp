// The ad classes and their methods, defined from the two tables below when
// the framework loads.

#include <cstring>

#include "AdBehaviours.h"
#include "host/frameworks/HostEvents.h"

namespace host {

namespace {

using namespace host::ad;

// Short aliases for the level column of kAdMethods. A kInstance row is added to the class itself,
// and a kClass row is added to its meta-class, so the method answers when sent to the class
// object.
constexpr AdLevel kInstance = AdLevel::Instance;
constexpr AdLevel kClass = AdLevel::Class;

// Every class that defineAdClasses builds, in this order, each under its named superclass. The
// superclasses here are NSObject, UIView and UIViewController, and all of them must exist before
// the loop runs. A kAdMethods row whose class name is not listed here is never added to any class.
// adClasses() hands out this array as it stands, so its order is the one callers see.
constexpr AdClass kAdClasses[] = {
    {"FBSnacksStoryViewerConsumptionTracker", "NSObject"},
    {"FBSnacksAdsFetcher", "NSObject"},
    {"FBAdDeliveryLoggerContext", "NSObject"},
    {"FBAdsCrossSurfaceDeduplicationValidator", "NSObject"},
    {"FBGroupsTabFeedSponsoredCardComponent", "NSObject"},
    {"FBNativeAdBase", "NSObject"},
    {"FBAdsDeduplicationController", "NSObject"},
    {"FBSponsoredStoryInvalidatedListenerAnnouncer", "NSObject"},
    {"FBMarketplaceAdsPrefetcher", "NSObject"},
    {"FBMarketplaceBadgeCountQueryBuilder", "NSObject"},
    {"FBMarketplacePrefetchAdsForBrowseFeedQueryBuilder", "NSObject"},
    {"FBSponsoredImpressionQueueController", "NSObject"},
    {"FBSponsoredStoryBlueprintController", "NSObject"},
    {"FBSponsoredStoryBlueprintMobileConfig", "NSObject"},
    {"FBSponsoredStoryBlueprintSlot", "NSObject"},
    {"FBSponsoredStoryDeduplicationValidator", "NSObject"},
    {"FBSponsoredStoryImpressionSender", "NSObject"},
    {"FBSponsoredStoryImpressionSenderListenerAnnouncer", "NSObject"},
    {"FBSponsoredURLModification", "NSObject"},
    {"FBAdView", "UIView"},
    {"FBFetchInstreamVideoAdsQueryBuilder", "NSObject"},
    {"FBInstreamAdController", "NSObject"},
    {"FBInstreamAdCoreDataStore", "NSObject"},
    {"FBInstreamAdVODCommercialBreakController", "NSObject"},
    {"FBANInstreamAdAdapter", "NSObject"},
    {"FBInstreamAdContentView", "UIView"},
    {"FBVideoAdContentView", "UIView"},
    {"FBVideoAdController", "NSObject"},
    {"FBVideoAdsGapRuleValidationDebugView", "UIView"},
    {"FBVideoAdsGapRuleValidationDebugViewController", "UIViewController"},
    {"FBVideoAdsGapRuleValidator", "NSObject"},
    {"FBVideoAdsPluginComponentContext", "NSObject"},
    {"FBVideoChannelPlaylistController", "NSObject"},
    {"FBVideoHomeFeedBaseSectionComponent", "NSObject"},
    {"FBVideoHomeFeedBaseSectionComponentController", "NSObject"},
    {"FBAdSignal", "NSObject"},
    {"FBAdSignalCompactDiskStore", "NSObject"},
    {"FBAdPushQueueImpl", "NSObject"},
    {"FBAdSyncImpl", "NSObject"},
    {"FBAdSyncMediatorImpl", "NSObject"},
    {"FBAdSyncNetworkingServiceImpl", "NSObject"},
    {"FBAdURLSession", "NSObject"},
    {"FBAdVideoAdView", "UIView"},
    {"FBAdViewInternal", "NSObject"},
    {"FBAdWebKitContentContainer", "NSObject"},
    {"FBAdWKWebViewBrowserController", "UIViewController"},
    {"FBANBannerAdAdapter", "NSObject"},
    {"FBANInterstitialAdAdapter", "NSObject"},
    {"FBANNativeAdAdapter", "NSObject"},
    {"FBDisplayAdAdapter", "NSObject"},
    {"FBDisplayAdAdapterController", "NSObject"},
    {"FBDisplayAdController", "NSObject"},
    {"FBInterstitialAd", "NSObject"},
};

// One row per method: class name, selector text, level and behaviour. The behaviour's template
// arguments give the C argument list after self and _cmd, and they must match the selector part by
// part. For example, "canFetchAdsForEntryPoint:userSession:" has two colons and uses
// answersYes<id, id>, while "_shouldFetchInstreamAdForAdBreak:atPlaybackTimeInMs:" ends in Ms and
// uses answersYes<id, long>. A selector can appear under several classes, as the loadAdData:...
// rows do, and each of those classes gets its own method.
constexpr AdMethod kAdMethods[] = {
    {"FBSnacksStoryViewerConsumptionTracker", "eligibleAdsInserted", kInstance, answersYes<>},
    {"FBSnacksAdsFetcher", "canFetchAdsForEntryPoint:userSession:", kClass, answersYes<id, id>},
    {"FBSnacksAdsFetcher", "adInsertionRules", kInstance, answersObject<>},
    {"FBSnacksAdsFetcher", "adsGapList", kInstance, answersObject<>},
    {"FBSnacksAdsFetcher", "initWithSession:delegate:", kInstance, initialises<id, id>},
    {"FBAdDeliveryLoggerContext",
     "setSponsoredStoryDedupValidator:crossPlatformDedupValidator:xoutValidator:liftHoldoutValidator:", kInstance,
     runs<id, id, id, id>},
    {"FBAdDeliveryLoggerContext",
     "setUpAdDeliveryLoggerWithUserSession:graphQLConnectionController:feedViewableEdgesSource:", kInstance,
     runs<id, id, id>},
    {"FBAdsCrossSurfaceDeduplicationValidator",
     "validateInsertionOfEdge:atPosition:vendedState:serverState:", kInstance, answersYes<id, long, id, id>},
    {"FBGroupsTabFeedSponsoredCardComponent", "newWithEdge:feedUnit:component:toolbox:rowIndex:", kClass,
     answersObject<id, id, id, id, long>},
    {"FBNativeAdBase", "initialize", kClass, runs<>},
    {"FBNativeAdBase", "unregisterOutstandingRequest:", kClass, runs<id>},
    {"FBNativeAdBase", "requests", kClass, answersObject<>},
    {"FBAdsDeduplicationController", "initWithSession:", kInstance, initialises<id>},
    {"FBSponsoredStoryInvalidatedListenerAnnouncer",
     "adEdgeInvalidated:atPosition:validatorClassName:withExtraInfo:", kInstance, runs<id, long, id, id>},
    {"FBSponsoredStoryInvalidatedListenerAnnouncer",
     "adEdgeWillBeValidated:atPosition:validatorClassName:withExtraInfo:", kInstance, runs<id, long, id, id>},
    {"FBMarketplaceAdsPrefetcher", "prefetchAdsForBrowseFeed", kInstance, runs<>},
    {"FBMarketplaceAdsPrefetcher", "initWithSession:", kInstance, initialises<id>},
    {"FBMarketplaceBadgeCountQueryBuilder", "initInfoPtr", kClass, answersObject<>},
    {"FBMarketplaceBadgeCountQueryBuilder", "builder", kClass, answersObject<>},
    {"FBMarketplacePrefetchAdsForBrowseFeedQueryBuilder", "initInfoPtr", kClass, answersObject<>},
    {"FBMarketplacePrefetchAdsForBrowseFeedQueryBuilder", "builder", kClass, answersObject<>},
    {"FBSponsoredImpressionQueueController", "_timerForImpressionType:", kInstance, answersObject<long>},
    {"FBSponsoredImpressionQueueController", "_queueForImpressionType:", kInstance, answersObject<long>},
    {"FBSponsoredImpressionQueueController", "deb:::", kInstance, answersObject<id, id, id>},
    {"FBSponsoredStoryBlueprintController", "initWithSession:", kInstance, initialises<id>},
    {"FBSponsoredStoryBlueprintController", "expectedCategory", kInstance, answersObject<>},
    {"FBSponsoredStoryBlueprintController", "nextBlueprint", kInstance, answersObject<>},
    {"FBSponsoredStoryBlueprintController", "changeCategoryWithCreditIfNeededWithOriginalCategory:", kInstance,
     answersObject<id>},
    {"FBSponsoredStoryBlueprintController", "blueprintQueue", kInstance, answersObject<>},
    {"FBSponsoredStoryBlueprintController", "backendTimestampSet", kInstance, answersObject<>},
    {"FBSponsoredStoryBlueprintMobileConfig", "initWithMobileConfigContextManager:", kInstance, initialises<id>},
    {"FBSponsoredStoryBlueprintSlot", "initWithBackendTimestamp:category:gap:isFromCurrentSession:", kInstance,
     initialises<id, id, id, bool>},
    {"FBSponsoredStoryDeduplicationValidator", "initWithAdSignalStore:mcContextManager:", kInstance,
     initialises<id, id>},
    {"FBSponsoredStoryDeduplicationValidator", "removeSponsoredStoryInvalidatedListener:", kInstance, runs<id>},
    {"FBSponsoredStoryDeduplicationValidator", "addSponsoredStoryInvalidatedListener:", kInstance, runs<id>},
    {"FBSponsoredStoryImpressionSender", "_modifiedURLForSponsorable:withURL:sendStateValue:", kInstance,
     answersObject<id, id, id>},
    {"FBSponsoredStoryImpressionSender", "yqb::::", kInstance, answersObject<id, id, id, id>},
    {"FBSponsoredStoryImpressionSender", "initWithSession:", kInstance, initialises<id>},
    {"FBSponsoredStoryImpressionSenderListenerAnnouncer", "impressionSendFailed:", kInstance, runs<id>},
    {"FBSponsoredStoryImpressionSenderListenerAnnouncer", "impressionSendSucceeded", kInstance, runs<>},
    {"FBSponsoredURLModification", "myb:::", kInstance, answersObject<id, id, id>},
    {"FBAdView", "initialize", kClass, runs<>},
    {"FBAdView", "Cgb::::", kInstance, answersObject<id, id, id, id>},
    {"FBAdView", "abc:::", kInstance, answersObject<id, id, id>},
    {"FBAdView", "initWithFrame:", kInstance, initialises<CGRect>},
    {"FBAdView", "initWithCoder:", kInstance, initialises<id>},
    {"FBFetchInstreamVideoAdsQueryBuilder",
     "builderWithAdTriggerSource:channelCaller:currentSessionWatchTimeInMs:duration:hostVideoConnectionQuality:"
     "hostVideoId:hostVideoSessionId:instreamAdsPlayerOrientation:instreamPlacement:instreamVideoAdBreakIndex:"
     "instreamVideoAdType:minAspectRatio:minDuration:minimumAdLengthRequestedMs:negativeFeedbackLocation:ntSurface:"
     "playerFormat:playerOrigin:playerSubOrigin:renderLocation:storyIdentifier:timeSinceAppForegroundInSec:"
     "timeSinceLastIndicatorInSec:timeSinceLastInstreamAdInMs:upstreamPlayerSource:videoChainingDepthLevel:"
     "watchTimeSinceLastNiAdImpInSec:watchTimeSinceLastVideoAdImpInSec:",
     kClass,
     answersObject<id, id, long, id, id, id, id, id, id, long, long, id, id, long, id, id, id, id, id, id, id, long,
                   long, long, id, long, long, long>},
    {"FBInstreamAdController", "initWithStory:video:playerOrigin:playerSubOrigin:toolbox:", kInstance,
     initialises<id, id, id, id, id>},
    {"FBInstreamAdController", "_didFetchAdSuccessWithIsEmpty:fetchedAdStory:atAdBreakIndex:disableReasons:", kInstance,
     runs<bool, id, long, id>},
    {"FBInstreamAdController", "_shouldFetchAd", kInstance, answersYes<>},
    {"FBInstreamAdController",
     "_fetchInstreamVideoAdsWithMaximumDuration:minimumDuration:instreamVideoAdBreakIndex:instreamPlacement:"
     "insertionPointOrigin:currentSessionWatchTimeInMs:isPrefetch:adTriggerSource:adFormat:minimumAdLengthRequestedMs:"
     "isAdBreakInjected:clientGapRuleFailHandler:",
     kInstance, runs<id, id, long, id, id, long, bool, id, id, long, bool, id>},
    {"FBInstreamAdController",
     "_instreamAdGraphQLQueryBuilderWithMaximumDuration:minimumDuration:instreamVideoAdBreakIndex:instreamPlacement:"
     "insertionPointOrigin:currentSessionWatchTimeInMs:isPrefetch:currentVideoDepthLevel:adTriggerSource:adFormat:"
     "upstreamPlayerSource:playerOrigin:playerSubOrigin:videoPlaybackTimeMs:minimumAdLengthRequestedMs:"
     "isAdBreakInjected:",
     kInstance, answersObject<id, id, long, id, id, long, bool, long, id, id, id, id, id, long, long, bool>},
    {"FBInstreamAdController", "canFetchAd", kInstance, answersYes<>},
    {"FBInstreamAdController",
     "_fetchInstreamVideoAdsExtendedBreakWithBreakLengthMS:MaximumDuration:minimumDuration:instreamVideoAdBreakIndex:"
     "currentSessionWatchTimeInMs:isPrefetch:adTriggerSource:clientGapRuleFailHandler:",
     kInstance, runs<long, id, id, long, long, bool, id, id>},
    {"FBInstreamAdController", "fetchFullscreenEntrypointAdIfNeeded", kInstance, runs<>},
    {"FBInstreamAdCoreDataStore", "getActionHandler", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "getScrubberDotsTimeInMs", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "getInstreamAdLWFNtView", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "getAdEventWillStartOptions", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "getAdEventDidUpdateOptions", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "getAdEventDidStartOptions", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "getNonInterruptiveAdStory", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "getAdStory", kInstance, answersObject<>},
    {"FBInstreamAdCoreDataStore", "isWillStartAdBreak", kInstance, answersYes<>},
    {"FBInstreamAdCoreDataStore", "gie::", kInstance, answersObject<id, id>},
    {"FBInstreamAdVODCommercialBreakController", "_shouldFetchAd", kInstance, answersYes<>},
    {"FBInstreamAdVODCommercialBreakController", "_shouldFetchInstreamAdForAdBreak:atPlaybackTimeInMs:", kInstance,
     answersYes<id, long>},
    {"FBInstreamAdVODCommercialBreakController", "startUserInitiatedAd", kInstance, runs<>},
    {"FBInstreamAdVODCommercialBreakController", "fetchUserInitiatedAd", kInstance, runs<>},
    {"FBInstreamAdVODCommercialBreakController", "fetchFullscreenEntrypointAdIfNeeded", kInstance, runs<>},
    {"FBInstreamAdVODCommercialBreakController", "initWithStory:video:playerOrigin:playerSubOrigin:toolbox:", kInstance,
     initialises<id, id, id, id, id>},
    {"FBANInstreamAdAdapter", "initWithDelegate:", kInstance, initialises<id>},
    {"FBANInstreamAdAdapter", "adDataModel", kInstance, answersObject<>},
    {"FBANInstreamAdAdapter", "loadAdData:placementDefinition:", kInstance, runs<id, id>},
    {"FBANInstreamAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, runs<id, id, id, id, id, long, id, id>},
    {"FBInstreamAdContentView", "init", kInstance, initialises<>},
    {"FBVideoAdContentView", "init", kInstance, initialises<>},
    {"FBVideoAdContentView", "loadAdFromDataModel:placementDefinition:", kInstance, runs<id, id>},
    {"FBVideoAdContentView", "timeStringFromDate:duration:", kClass, answersObject<id, id>},
    {"FBVideoAdContentView", "dateFormatter", kClass, answersObject<>},
    {"FBVideoAdController", "initWithContentView:", kInstance, initialises<id>},
    {"FBVideoAdController", "loadAdFromDataModel:placementDefinition:", kInstance, runs<id, id>},
    {"FBVideoAdsGapRuleValidationDebugView", "initWithFrame:", kInstance, initialises<CGRect>},
    {"FBVideoAdsGapRuleValidationDebugViewController", "init", kInstance, initialises<>},
    {"FBVideoAdsGapRuleValidator",
     "initWithSession:topPosition:minGap:caller:timeBasedAdLoadTokenManager:tbalMinTop:tbalMinGap:adsQueryController:",
     kInstance, initialises<id, long, id, id, id, id, id, id>},
    {"FBVideoAdsGapRuleValidator",
     "initWithSession:topPosition:minGap:caller:timeBasedAdLoadTokenManager:tbalMinTop:tbalMinGap:"
     "customTokenToGapFactor:adsQueryController:",
     kInstance, initialises<id, long, id, id, id, id, id, id, id>},
    {"FBVideoAdsGapRuleValidator", "tDe:::", kInstance, answersObject<id, id, id>},
    {"FBVideoAdsGapRuleValidator", "_mergedItemsWithAlreadyMergedItems:existingItems:sponsoredItemVerifingBlock:",
     kInstance, answersObject<id, id, id>},
    {"FBVideoAdsPluginComponentContext", "initWithAnalyticsInfoExtras:showreelNativeAttributes:layoutIdiom:", kInstance,
     initialises<id, id, id>},
    {"FBVideoChannelPlaylistController", "_enforceAdsGapRuleOnNewItems:", kInstance, answersObject<id>},
    {"FBVideoChannelPlaylistController", "adsValidationAnalyticsInfo", kInstance, answersObject<>},
    {"FBVideoHomeFeedBaseSectionComponent", "newWithInjectedFeed:toolbox:freshContentStateProvider:", kClass,
     answersObject<id, id, id>},
    {"FBVideoHomeFeedBaseSectionComponentController", "didUpdateAdsData", kInstance, runs<>},
    {"FBAdSignal", "initWithSignalType:adId:pageId:timestamp:", kInstance, initialises<long, id, id, id>},
    {"FBAdSignalCompactDiskStore", "initWithDiskCache:cacheQueue:", kInstance, initialises<id, id>},
    {"FBAdSignalCompactDiskStore", "initWithSession:", kInstance, initialises<id>},
    {"FBAdPushQueueImpl", "initWithPersistentCache:sync:logger:", kInstance, initialises<id, id, id>},
    {"FBAdSyncImpl", "initWithParameters:networkingService:notificationQueue:", kInstance, initialises<id, id, id>},
    {"FBAdSyncMediatorImpl", "initWithSync:", kInstance, initialises<id>},
    {"FBAdSyncNetworkingServiceImpl", "initWithNetworkingService:hostProvider:contextParameterProvider:", kInstance,
     initialises<id, id, id>},
    {"FBAdSyncNetworkingServiceImpl", "parseResponse:", kInstance, answersObject<id>},
    {"FBAdURLSession", "init", kInstance, initialises<>},
    {"FBAdURLSession", "defaultConfiguration", kInstance, answersObject<>},
    {"FBAdURLSession", "context", kInstance, answersObject<>},
    {"FBAdURLSession", "valid", kInstance, answersYes<>},
    {"FBAdVideoAdView", "bif", kInstance, answersObject<>},
    {"FBAdVideoAdView", "funnel", kInstance, answersObject<>},
    {"FBAdVideoAdView", "context", kInstance, answersObject<>},
    {"FBAdVideoAdView", "logger", kInstance, answersObject<>},
    {"FBAdVideoAdView", "viewControllerForPresentingModalView", kInstance, answersObject<>},
    {"FBAdVideoAdView",
     "initWithAdDataModel:placementDefinition:videoReadyToDisplayBlock:useNewLayout:useNewToolbar:showCta:isRewardedAd:"
     "forcedViewTime:rootViewController:",
     kInstance, initialises<id, id, id, bool, bool, bool, bool, id, id>},
    {"FBAdViewInternal", "wq::::", kInstance, answersObject<id, id, id, id>},
    {"FBAdWebKitContentContainer", "initWithAdView:actualAdSize:adSizeType:overrideMarkupImpressionCheck:", kInstance,
     initialises<id, id, long, bool>},
    {"FBAdWKWebViewBrowserController", "initWithNibName:bundle:", kInstance, initialises<id, id>},
    {"FBANBannerAdAdapter", "initialize", kClass, runs<>},
    {"FBANBannerAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, runs<id, id, id, id, id, long, id, id>},
    {"FBANBannerAdAdapter", "adViewDidLoad:", kInstance, runs<id>},
    {"FBANInterstitialAdAdapter", "initialize", kClass, runs<>},
    {"FBANInterstitialAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, runs<id, id, id, id, id, long, id, id>},
    {"FBANInterstitialAdAdapter", "navigationControllerWithViewController:", kInstance, answersObject<id>},
    {"FBANNativeAdAdapter", "initialize", kClass, runs<>},
    {"FBANNativeAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, runs<id, id, id, id, id, long, id, id>},
    {"FBDisplayAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, runs<id, id, id, id, id, long, id, id>},
    {"FBDisplayAdAdapterController", "loadAdWithProvider:environment:rewardData:", kInstance, runs<id, id, id>},
    {"FBDisplayAdAdapterController", "loadAd", kInstance, runs<>},
    {"FBDisplayAdAdapterController", "onAdRequestSuccess:", kInstance, runs<id>},
    {"FBDisplayAdAdapterController", "adapterVideoDidComplete:", kInstance, runs<id>},
    {"FBDisplayAdController", "initialize", kClass, runs<>},
    {"FBDisplayAdController", "initWithPlacementId:placementType:", kInstance, initialises<id, long>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:adProvider:rewardData:bidPayload:funnel:", kInstance,
     runs<id, id, id, id, id, id>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:adProvider:bidPayload:funnel:", kInstance,
     runs<id, id, id, id, id>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:rewardData:bidPayload:funnel:", kInstance,
     runs<id, id, id, id, id>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:bidPayload:funnel:", kInstance, runs<id, id, id, id>},
    {"FBInterstitialAd", "initWithPlacementID:", kInstance, initialises<id>},
    {"FBInterstitialAd", "init", kInstance, initialises<>},
    {"FBInterstitialAd", "loadAd", kInstance, runs<>},
};

// Reports whether some row names exactly this class, selector and level. Names and selector text
// are compared with strcmp, so a match does not depend on SEL identity. It is a linear scan over
// every row, and recordCall repeats it for each class on the receiver's chain at every call.
bool defines(const char* className, SEL cmd, AdLevel level) {
    for (const AdMethod& m : kAdMethods)
        if (m.level == level && std::strcmp(m.className, className) == 0 &&
            std::strcmp(m.selector, sel_getName(cmd)) == 0)
            return true;
    // No row matches. This happens, for instance, for a subclass that inherits the selector
    // without listing it, and recordCall then moves on to that subclass's superclass.
    return false;
}

// Builds each listed class and, right after it, attaches that class's rows. A class therefore has
// all its methods before the next class in kAdClasses is built. Every class scans the whole method
// table, so the cost grows with the product of the two table sizes.
void defineAdClasses() {
    for (const AdClass& c : kAdClasses) {
        // The class is built bare. Its methods are added afterwards with addMethod rather than
        // through ClassBuilder's method chain.
        Class cls = objc::ClassBuilder(c.name, c.superclass).build();
        for (const AdMethod& m : kAdMethods) {
            // Rows are matched to the class by name, so rows belonging to other classes are
            // skipped here.
            if (std::strcmp(m.className, c.name) != 0) continue;
            // For a class-level row, object_getClass of the class object yields its meta-class.
            // That way, for example, +[FBNativeAdBase requests] is found when sent to
            // FBNativeAdBase itself.
            Class target = m.level == kClass ? object_getClass(cls) : cls;
            // The one signature object supplies the argument layout behind the implementation and
            // the type encoding given to the runtime. Because both come from the same behaviour,
            // the two cannot disagree.
            const objc::Signature& sig = *m.behaviour.signature;
            // sel_registerName turns the selector text into a SEL. implementation() yields the
            // type-erased pointer of the template instance chosen by the row's behaviour, such as
            // giveObject<id, id, id>.
            objc::addMethod(target, sel_registerName(m.selector), sig, m.behaviour.implementation(), sig.encoding);
        }
    }
}

// Views and view controllers among them: defined once UIKit is there.
objc::ClassRegistration adClassesOnceUIKitIsThere("UIViewController", &defineAdClasses);

}  // namespace

// Both spans view the constexpr arrays, which have static storage, so the spans stay valid for the
// whole run and keep the table order.
std::span<const AdClass> adClasses() { return kAdClasses; }
std::span<const AdMethod> adMethods() { return kAdMethods; }

namespace ad {

// Every ad behaviour calls this first. It finds the nearest class on the receiver's chain that has
// a row for cmd at the receiver's level, records the call under that class's name, and returns
// that class. superInit then uses the returned class as the definer. For FBInstreamAdContentView's
// init, for example, that means continuing with UIView's init. Walking from the receiver means a
// subclass's own row wins over one in its superclass.
Class recordCall(id self, SEL cmd) {
    // In a class method, self is the class object, so its class is a meta-class. This flag picks
    // both the level to look up and the + or - prefix that gets recorded.
    bool classMethod = class_isMetaClass(object_getClass(self));
    AdLevel level = classMethod ? kClass : kInstance;
    // For a class method this walks the meta-class chain. The lookup by name still works because
    // the code relies on a meta-class carrying its class's name, which is also why objc_getClass
    // below returns the class.
    for (Class c = object_getClass(self); c; c = class_getSuperclass(c)) {
        if (defines(class_getName(c), cmd, level)) {
            // The classMethod flag is passed through so the record reads as +[...] or -[...], and
            // always under the defining class rather than the receiver's own class.
            recordHostCall(class_getName(c), cmd, classMethod);
            // The class itself, also when the call came in on its meta-class.
            return objc_getClass(class_getName(c));
        }
    }
    // Reached only when no class on the chain has a row for this selector at this level. The walk
    // then throws instead of recording the call under some other name, and callers such as
    // superInit get no definer.
    throw std::logic_error(std::string("no ad class defines ") + sel_getName(cmd));
}

}  // namespace ad

}  // namespace host
