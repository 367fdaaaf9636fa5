// The ad group's table. Argument types are the host's: a selector part that
// starts with "is", "use", "show" or "override" (or "WithIs") is a BOOL, one
// that ends in "Index", "Position", "Ms", "MS", "InSec", "Level" or "Type" an
// NSInteger, initWithFrame: takes a CGRect, and every other part an object.
// No replacement reads its arguments.

#include "AdBlockTable.h"

namespace AdBlockHooks {

namespace {

// Each answer is a function template. Its pack A lists the host method's argument types after self
// and the selector, so one instantiation has exactly the parameter list the row's selector
// carries. The arguments stay unnamed because no answer reads them. For example, nilAnswer<id, id,
// id> serves the three-part selectors deb::: and myb:::, and nilAnswer<long> serves
// _queueForImpressionType:.
template <class... A>
objc::ObjectRef nilAnswer(id, SEL, A...) {
    // A null ObjectRef is what the host's caller receives as nil; nothing is allocated, so the
    // call does no work beyond returning.
    return nullptr;
}

// The BOOL variant, used for predicates such as canFetchAd and _shouldFetchAd. Its result type is
// bool so that the signature record built for it below declares a BOOL result.
template <class... A>
bool noAnswer(id, SEL, A...) {
    // False is the whole answer. The host's implementation is never called, so whatever checks or
    // work it holds are skipped as well.
    return false;
}

// The void variant, used for setters, loaders, listener calls and the class initialisers. It
// returns at once and leaves the receiver exactly as it was.
template <class... A>
void noEffect(id, SEL, A...) {}

// An initialiser borrows its receiver in this runtime: the reference that
// `alloc` handed out frees the object as soon as its creator lets go of it, so
// refusing means giving nil (releasing here as well would free it twice).
template <class... A>
objc::ObjectRef refusal(id, SEL, A...) {
    // Nil is the only value returned. The receiver arrives as the first unnamed parameter and is
    // dropped without a message, so nothing here touches its reference count.
    return nullptr;
}

// Each Answer is a variable template that bundles three things for one argument list: a Kind tag,
// the address of the signature record built from the result type and A, and the address of the
// type-erased entry for the matching function. Because these are constexpr, the whole table is
// fixed at compile time. install passes the signature and the erased implementation straight to
// the typed hooking call. For example, returnsNil<long> for _timerForImpressionType: pairs an
// object-returning signature that takes one NSInteger with nilAnswer<long>.
template <class... A>
constexpr Answer returnsNil{Kind::ReturnsNil, &objc::signatureOf<objc::ObjectRef, A...>(),
                            &objc::erasedImp<&nilAnswer<A...>>};
// The result type named in the signature matches the function it is paired with: bool here for
// noAnswer, so the hooking call is told that the replacement yields a BOOL. Both are instantiated
// from the same pack, so their argument lists always agree.
template <class... A>
constexpr Answer returnsNo{Kind::ReturnsNo, &objc::signatureOf<bool, A...>(), &objc::erasedImp<&noAnswer<A...>>};
// A signature with a void result, paired with noEffect. Rows using it, such as
// addSponsoredStoryInvalidatedListener:, give the host's caller no value to read.
template <class... A>
constexpr Answer doesNothing{Kind::DoesNothing, &objc::signatureOf<void, A...>(), &objc::erasedImp<&noEffect<A...>>};
// Built like returnsNil, with an object result and the same shape of function, but tagged
// Kind::Refuses, so an initialiser row can be told apart from a getter row by its Answer alone.
// Every instance-level row in the table whose selector begins with init uses it; the init-named
// class rows, initialize and initInfoPtr, use doesNothing and returnsNil.
template <class... A>
constexpr Answer refuses{Kind::Refuses, &objc::signatureOf<objc::ObjectRef, A...>(), &objc::erasedImp<&refusal<A...>>};

// Short names for the two levels. install hooks a Class row on the meta-class it looks up for that
// class, and an Instance row on the class itself.
constexpr Level kInstance = Level::Instance;
// Class rows cover class methods such as builder and dateFormatter, as well as the +initialize
// entries, whose host bodies therefore never run.
constexpr Level kClass = Level::Class;

// Rows of one class sit together, so install looks each class up once, and its meta-class at most
// once. The position of each row is also the index of the slot that receives its host
// implementation. Argument lists follow the naming rules above part by part:
// initWithBackendTimestamp:category:gap:isFromCurrentSession: gives id, id, id and then bool for
// the part starting with is. The builderWithAdTriggerSource: row has 28 parts, and its 28 types
// put long exactly at the parts ending in Ms, Index, Type, InSec or Level.
constexpr Replacement kReplacements[] = {
    {"FBSnacksStoryViewerConsumptionTracker", "eligibleAdsInserted", kInstance, returnsNo<>},
    {"FBSnacksAdsFetcher", "canFetchAdsForEntryPoint:userSession:", kClass, returnsNo<id, id>},
    {"FBSnacksAdsFetcher", "adInsertionRules", kInstance, returnsNil<>},
    {"FBSnacksAdsFetcher", "adsGapList", kInstance, returnsNil<>},
    {"FBSnacksAdsFetcher", "initWithSession:delegate:", kInstance, refuses<id, id>},
    {"FBAdDeliveryLoggerContext",
     "setSponsoredStoryDedupValidator:crossPlatformDedupValidator:xoutValidator:liftHoldoutValidator:", kInstance,
     doesNothing<id, id, id, id>},
    {"FBAdDeliveryLoggerContext",
     "setUpAdDeliveryLoggerWithUserSession:graphQLConnectionController:feedViewableEdgesSource:", kInstance,
     doesNothing<id, id, id>},
    {"FBAdsCrossSurfaceDeduplicationValidator",
     "validateInsertionOfEdge:atPosition:vendedState:serverState:", kInstance, returnsNo<id, long, id, id>},
    {"FBGroupsTabFeedSponsoredCardComponent", "newWithEdge:feedUnit:component:toolbox:rowIndex:", kClass,
     returnsNil<id, id, id, id, long>},
    {"FBNativeAdBase", "initialize", kClass, doesNothing<>},
    {"FBNativeAdBase", "unregisterOutstandingRequest:", kClass, doesNothing<id>},
    {"FBNativeAdBase", "requests", kClass, returnsNil<>},
    {"FBAdsDeduplicationController", "initWithSession:", kInstance, refuses<id>},
    {"FBSponsoredStoryInvalidatedListenerAnnouncer",
     "adEdgeInvalidated:atPosition:validatorClassName:withExtraInfo:", kInstance, doesNothing<id, long, id, id>},
    {"FBSponsoredStoryInvalidatedListenerAnnouncer",
     "adEdgeWillBeValidated:atPosition:validatorClassName:withExtraInfo:", kInstance, doesNothing<id, long, id, id>},
    {"FBMarketplaceAdsPrefetcher", "prefetchAdsForBrowseFeed", kInstance, doesNothing<>},
    {"FBMarketplaceAdsPrefetcher", "initWithSession:", kInstance, refuses<id>},
    {"FBMarketplaceBadgeCountQueryBuilder", "initInfoPtr", kClass, returnsNil<>},
    {"FBMarketplaceBadgeCountQueryBuilder", "builder", kClass, returnsNil<>},
    {"FBMarketplacePrefetchAdsForBrowseFeedQueryBuilder", "initInfoPtr", kClass, returnsNil<>},
    {"FBMarketplacePrefetchAdsForBrowseFeedQueryBuilder", "builder", kClass, returnsNil<>},
    {"FBSponsoredImpressionQueueController", "_timerForImpressionType:", kInstance, returnsNil<long>},
    {"FBSponsoredImpressionQueueController", "_queueForImpressionType:", kInstance, returnsNil<long>},
    {"FBSponsoredImpressionQueueController", "deb:::", kInstance, returnsNil<id, id, id>},
    {"FBSponsoredStoryBlueprintController", "initWithSession:", kInstance, refuses<id>},
    {"FBSponsoredStoryBlueprintController", "expectedCategory", kInstance, returnsNil<>},
    {"FBSponsoredStoryBlueprintController", "nextBlueprint", kInstance, returnsNil<>},
    {"FBSponsoredStoryBlueprintController", "changeCategoryWithCreditIfNeededWithOriginalCategory:", kInstance,
     returnsNil<id>},
    {"FBSponsoredStoryBlueprintController", "blueprintQueue", kInstance, returnsNil<>},
    {"FBSponsoredStoryBlueprintController", "backendTimestampSet", kInstance, returnsNil<>},
    {"FBSponsoredStoryBlueprintMobileConfig", "initWithMobileConfigContextManager:", kInstance, refuses<id>},
    {"FBSponsoredStoryBlueprintSlot", "initWithBackendTimestamp:category:gap:isFromCurrentSession:", kInstance,
     refuses<id, id, id, bool>},
    {"FBSponsoredStoryDeduplicationValidator", "initWithAdSignalStore:mcContextManager:", kInstance, refuses<id, id>},
    {"FBSponsoredStoryDeduplicationValidator", "removeSponsoredStoryInvalidatedListener:", kInstance, doesNothing<id>},
    {"FBSponsoredStoryDeduplicationValidator", "addSponsoredStoryInvalidatedListener:", kInstance, doesNothing<id>},
    {"FBSponsoredStoryImpressionSender", "_modifiedURLForSponsorable:withURL:sendStateValue:", kInstance,
     returnsNil<id, id, id>},
    {"FBSponsoredStoryImpressionSender", "yqb::::", kInstance, returnsNil<id, id, id, id>},
    {"FBSponsoredStoryImpressionSender", "initWithSession:", kInstance, refuses<id>},
    {"FBSponsoredStoryImpressionSenderListenerAnnouncer", "impressionSendFailed:", kInstance, doesNothing<id>},
    {"FBSponsoredStoryImpressionSenderListenerAnnouncer", "impressionSendSucceeded", kInstance, doesNothing<>},
    {"FBSponsoredURLModification", "myb:::", kInstance, returnsNil<id, id, id>},
    {"FBAdView", "initialize", kClass, doesNothing<>},
    {"FBAdView", "Cgb::::", kInstance, returnsNil<id, id, id, id>},
    {"FBAdView", "abc:::", kInstance, returnsNil<id, id, id>},
    {"FBAdView", "initWithFrame:", kInstance, refuses<CGRect>},
    {"FBAdView", "initWithCoder:", kInstance, refuses<id>},
    {"FBFetchInstreamVideoAdsQueryBuilder",
     "builderWithAdTriggerSource:channelCaller:currentSessionWatchTimeInMs:duration:hostVideoConnectionQuality:"
     "hostVideoId:hostVideoSessionId:instreamAdsPlayerOrientation:instreamPlacement:instreamVideoAdBreakIndex:"
     "instreamVideoAdType:minAspectRatio:minDuration:minimumAdLengthRequestedMs:negativeFeedbackLocation:ntSurface:"
     "playerFormat:playerOrigin:playerSubOrigin:renderLocation:storyIdentifier:timeSinceAppForegroundInSec:"
     "timeSinceLastIndicatorInSec:timeSinceLastInstreamAdInMs:upstreamPlayerSource:videoChainingDepthLevel:"
     "watchTimeSinceLastNiAdImpInSec:watchTimeSinceLastVideoAdImpInSec:",
     kClass,
     returnsNil<id, id, long, id, id, id, id, id, id, long, long, id, id, long, id, id, id, id, id, id, id, long, long,
                long, id, long, long, long>},
    {"FBInstreamAdController", "initWithStory:video:playerOrigin:playerSubOrigin:toolbox:", kInstance,
     refuses<id, id, id, id, id>},
    {"FBInstreamAdController", "_didFetchAdSuccessWithIsEmpty:fetchedAdStory:atAdBreakIndex:disableReasons:", kInstance,
     doesNothing<bool, id, long, id>},
    {"FBInstreamAdController", "_shouldFetchAd", kInstance, returnsNo<>},
    {"FBInstreamAdController",
     "_fetchInstreamVideoAdsWithMaximumDuration:minimumDuration:instreamVideoAdBreakIndex:instreamPlacement:"
     "insertionPointOrigin:currentSessionWatchTimeInMs:isPrefetch:adTriggerSource:adFormat:minimumAdLengthRequestedMs:"
     "isAdBreakInjected:clientGapRuleFailHandler:",
     kInstance, doesNothing<id, id, long, id, id, long, bool, id, id, long, bool, id>},
    {"FBInstreamAdController",
     "_instreamAdGraphQLQueryBuilderWithMaximumDuration:minimumDuration:instreamVideoAdBreakIndex:instreamPlacement:"
     "insertionPointOrigin:currentSessionWatchTimeInMs:isPrefetch:currentVideoDepthLevel:adTriggerSource:adFormat:"
     "upstreamPlayerSource:playerOrigin:playerSubOrigin:videoPlaybackTimeMs:minimumAdLengthRequestedMs:"
     "isAdBreakInjected:",
     kInstance, returnsNil<id, id, long, id, id, long, bool, long, id, id, id, id, id, long, long, bool>},
    {"FBInstreamAdController", "canFetchAd", kInstance, returnsNo<>},
    {"FBInstreamAdController",
     "_fetchInstreamVideoAdsExtendedBreakWithBreakLengthMS:MaximumDuration:minimumDuration:instreamVideoAdBreakIndex:"
     "currentSessionWatchTimeInMs:isPrefetch:adTriggerSource:clientGapRuleFailHandler:",
     kInstance, doesNothing<long, id, id, long, long, bool, id, id>},
    {"FBInstreamAdController", "fetchFullscreenEntrypointAdIfNeeded", kInstance, doesNothing<>},
    {"FBInstreamAdCoreDataStore", "getActionHandler", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "getScrubberDotsTimeInMs", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "getInstreamAdLWFNtView", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "getAdEventWillStartOptions", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "getAdEventDidUpdateOptions", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "getAdEventDidStartOptions", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "getNonInterruptiveAdStory", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "getAdStory", kInstance, returnsNil<>},
    {"FBInstreamAdCoreDataStore", "isWillStartAdBreak", kInstance, returnsNo<>},
    {"FBInstreamAdCoreDataStore", "gie::", kInstance, returnsNil<id, id>},
    {"FBInstreamAdVODCommercialBreakController", "_shouldFetchAd", kInstance, returnsNo<>},
    {"FBInstreamAdVODCommercialBreakController", "_shouldFetchInstreamAdForAdBreak:atPlaybackTimeInMs:", kInstance,
     returnsNo<id, long>},
    {"FBInstreamAdVODCommercialBreakController", "startUserInitiatedAd", kInstance, doesNothing<>},
    {"FBInstreamAdVODCommercialBreakController", "fetchUserInitiatedAd", kInstance, doesNothing<>},
    {"FBInstreamAdVODCommercialBreakController", "fetchFullscreenEntrypointAdIfNeeded", kInstance, doesNothing<>},
    {"FBInstreamAdVODCommercialBreakController", "initWithStory:video:playerOrigin:playerSubOrigin:toolbox:", kInstance,
     refuses<id, id, id, id, id>},
    {"FBANInstreamAdAdapter", "initWithDelegate:", kInstance, refuses<id>},
    {"FBANInstreamAdAdapter", "adDataModel", kInstance, returnsNil<>},
    {"FBANInstreamAdAdapter", "loadAdData:placementDefinition:", kInstance, doesNothing<id, id>},
    {"FBANInstreamAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, doesNothing<id, id, id, id, id, long, id, id>},
    {"FBInstreamAdContentView", "init", kInstance, refuses<>},
    {"FBVideoAdContentView", "init", kInstance, refuses<>},
    {"FBVideoAdContentView", "loadAdFromDataModel:placementDefinition:", kInstance, doesNothing<id, id>},
    {"FBVideoAdContentView", "timeStringFromDate:duration:", kClass, returnsNil<id, id>},
    {"FBVideoAdContentView", "dateFormatter", kClass, returnsNil<>},
    {"FBVideoAdController", "initWithContentView:", kInstance, refuses<id>},
    {"FBVideoAdController", "loadAdFromDataModel:placementDefinition:", kInstance, doesNothing<id, id>},
    {"FBVideoAdsGapRuleValidationDebugView", "initWithFrame:", kInstance, refuses<CGRect>},
    {"FBVideoAdsGapRuleValidationDebugViewController", "init", kInstance, refuses<>},
    {"FBVideoAdsGapRuleValidator",
     "initWithSession:topPosition:minGap:caller:timeBasedAdLoadTokenManager:tbalMinTop:tbalMinGap:adsQueryController:",
     kInstance, refuses<id, long, id, id, id, id, id, id>},
    {"FBVideoAdsGapRuleValidator",
     "initWithSession:topPosition:minGap:caller:timeBasedAdLoadTokenManager:tbalMinTop:tbalMinGap:"
     "customTokenToGapFactor:adsQueryController:",
     kInstance, refuses<id, long, id, id, id, id, id, id, id>},
    {"FBVideoAdsGapRuleValidator", "tDe:::", kInstance, returnsNil<id, id, id>},
    {"FBVideoAdsGapRuleValidator",
     "_mergedItemsWithAlreadyMergedItems:existingItems:sponsoredItemVerifingBlock:", kInstance, returnsNil<id, id, id>},
    {"FBVideoAdsPluginComponentContext", "initWithAnalyticsInfoExtras:showreelNativeAttributes:layoutIdiom:", kInstance,
     refuses<id, id, id>},
    {"FBVideoChannelPlaylistController", "_enforceAdsGapRuleOnNewItems:", kInstance, returnsNil<id>},
    {"FBVideoChannelPlaylistController", "adsValidationAnalyticsInfo", kInstance, returnsNil<>},
    {"FBVideoHomeFeedBaseSectionComponent", "newWithInjectedFeed:toolbox:freshContentStateProvider:", kClass,
     returnsNil<id, id, id>},
    {"FBVideoHomeFeedBaseSectionComponentController", "didUpdateAdsData", kInstance, doesNothing<>},
    {"FBAdSignal", "initWithSignalType:adId:pageId:timestamp:", kInstance, refuses<long, id, id, id>},
    {"FBAdSignalCompactDiskStore", "initWithDiskCache:cacheQueue:", kInstance, refuses<id, id>},
    {"FBAdSignalCompactDiskStore", "initWithSession:", kInstance, refuses<id>},
    {"FBAdPushQueueImpl", "initWithPersistentCache:sync:logger:", kInstance, refuses<id, id, id>},
    {"FBAdSyncImpl", "initWithParameters:networkingService:notificationQueue:", kInstance, refuses<id, id, id>},
    {"FBAdSyncMediatorImpl", "initWithSync:", kInstance, refuses<id>},
    {"FBAdSyncNetworkingServiceImpl", "initWithNetworkingService:hostProvider:contextParameterProvider:", kInstance,
     refuses<id, id, id>},
    {"FBAdSyncNetworkingServiceImpl", "parseResponse:", kInstance, returnsNil<id>},
    {"FBAdURLSession", "init", kInstance, refuses<>},
    {"FBAdURLSession", "defaultConfiguration", kInstance, returnsNil<>},
    {"FBAdURLSession", "context", kInstance, returnsNil<>},
    {"FBAdURLSession", "valid", kInstance, returnsNo<>},
    {"FBAdVideoAdView", "bif", kInstance, returnsNil<>},
    {"FBAdVideoAdView", "funnel", kInstance, returnsNil<>},
    {"FBAdVideoAdView", "context", kInstance, returnsNil<>},
    {"FBAdVideoAdView", "logger", kInstance, returnsNil<>},
    {"FBAdVideoAdView", "viewControllerForPresentingModalView", kInstance, returnsNil<>},
    {"FBAdVideoAdView",
     "initWithAdDataModel:placementDefinition:videoReadyToDisplayBlock:useNewLayout:useNewToolbar:showCta:isRewardedAd:"
     "forcedViewTime:rootViewController:",
     kInstance, refuses<id, id, id, bool, bool, bool, bool, id, id>},
    {"FBAdViewInternal", "wq::::", kInstance, returnsNil<id, id, id, id>},
    {"FBAdWebKitContentContainer", "initWithAdView:actualAdSize:adSizeType:overrideMarkupImpressionCheck:", kInstance,
     refuses<id, id, long, bool>},
    {"FBAdWKWebViewBrowserController", "initWithNibName:bundle:", kInstance, refuses<id, id>},
    {"FBANBannerAdAdapter", "initialize", kClass, doesNothing<>},
    {"FBANBannerAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, doesNothing<id, id, id, id, id, long, id, id>},
    {"FBANBannerAdAdapter", "adViewDidLoad:", kInstance, doesNothing<id>},
    {"FBANInterstitialAdAdapter", "initialize", kClass, doesNothing<>},
    {"FBANInterstitialAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, doesNothing<id, id, id, id, id, long, id, id>},
    {"FBANInterstitialAdAdapter", "navigationControllerWithViewController:", kInstance, returnsNil<id>},
    {"FBANNativeAdAdapter", "initialize", kClass, doesNothing<>},
    {"FBANNativeAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, doesNothing<id, id, id, id, id, long, id, id>},
    {"FBDisplayAdAdapter",
     "loadAdData:forSize:forOrientation:forPlacement:placementDefinition:dataModelType:rewardData:extraHint:",
     kInstance, doesNothing<id, id, id, id, id, long, id, id>},
    {"FBDisplayAdAdapterController", "loadAdWithProvider:environment:rewardData:", kInstance, doesNothing<id, id, id>},
    {"FBDisplayAdAdapterController", "loadAd", kInstance, doesNothing<>},
    {"FBDisplayAdAdapterController", "onAdRequestSuccess:", kInstance, doesNothing<id>},
    {"FBDisplayAdAdapterController", "adapterVideoDidComplete:", kInstance, doesNothing<id>},
    {"FBDisplayAdController", "initialize", kClass, doesNothing<>},
    {"FBDisplayAdController", "initWithPlacementId:placementType:", kInstance, refuses<id, long>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:adProvider:rewardData:bidPayload:funnel:", kInstance,
     doesNothing<id, id, id, id, id, id>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:adProvider:bidPayload:funnel:", kInstance,
     doesNothing<id, id, id, id, id>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:rewardData:bidPayload:funnel:", kInstance,
     doesNothing<id, id, id, id, id>},
    {"FBDisplayAdController", "loadAdWithTemplateID:adSize:bidPayload:funnel:", kInstance, doesNothing<id, id, id, id>},
    {"FBInterstitialAd", "initWithPlacementID:", kInstance, refuses<id>},
    {"FBInterstitialAd", "init", kInstance, refuses<>},
    {"FBInterstitialAd", "loadAd", kInstance, doesNothing<>},
};
// kReplacementCount also sizes the array that keeps the host implementations, one slot per row.
// This check makes a row added or removed without changing the count fail to compile, so every row
// index install uses stays within that array.
static_assert(std::size(kReplacements) == kReplacementCount);

}  // namespace

// The span covers the static array, which lives for the whole process, so callers may keep it.
// install walks it from first row to last, and that order decides which slot each host
// implementation lands in.
std::span<const Replacement> replacements() { return kReplacements; }

}  // namespace AdBlockHooks
