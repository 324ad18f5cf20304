/*
 * Ties the screen and popup classes to their payload types, their parents and the makers of their
 * views, and assembles the interface from root, blocker and screen manager. BuildInterface runs
 * BuildInterfaceRoot and then BuildScreenManager, which hands the new manager a callback to
 * RegisterInterfacePairs. The two halves can be called apart, but the root comes first, since the
 * manager is built over it.
 */
#include "ui/interface.h"

#include "ui/framework/ui_root.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/boost_popup.h"
#include "ui/popups/countdown_popup.h"
#include "ui/popups/hunter_unlock_popup.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/quit_story_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/stats_screen.h"
#include "ui/screens/store_screens.h"
#include "ui/screens/video_screen.h"
#include "ui/widgets/ui_blocker.h"

namespace freerun::ui {

// Order counts only among pairs of the same parent: moving a line past one of the same parent
// changes which view covers the other, while moving it past a pair of the other parent does not.
// The payload type given here is the one openers name too, as InterfaceAdPresentation does with
// AlertPayloadData for AlertPopup.
void RegisterInterfacePairs(ScreenManager& manager, const InterfaceContext& context) {
  // The lobby and the options.
  manager.Register<LobbyScreen, CommonPayloadData>(ViewParent::Screens, LobbyScreenViewTemplate(context));
  // This maker is passed as it stands, while the lobby's is first built from the context because
  // the lobby needs its devices and settings.
  manager.Register<OptionsScreen, CommonPayloadData>(ViewParent::Screens, MakeOptionsScreenView);
  // Mode, location and story selection.
  manager.Register<ChooseModeScreen, CommonPayloadData>(ViewParent::Screens, MakeChooseModeScreenView);
  manager.Register<SelectLocationScreen, CommonPayloadData>(ViewParent::Screens, MakeSelectLocationScreenView);
  manager.Register<SelectStoryScreen, CommonPayloadData>(ViewParent::Screens, MakeSelectStoryScreenView);
  // The statistics.
  manager.Register<StatsScreen, CommonPayloadData>(ViewParent::Screens, MakeStatsScreenView);
  // The play screens: pre-game, in-level display, pause, the countdown's empty screen, loading, videos.
  manager.Register<PreGameplayScreen, CommonPayloadData>(ViewParent::Screens, MakePreGameplayView);
  manager.Register<GameplayScreen, CommonPayloadData>(ViewParent::Screens, MakeGameplayView);
  manager.Register<GameplayPauseScreen, CommonPayloadData>(ViewParent::Screens, MakeGameplayPauseView);
  manager.Register<EmptyScreen, CommonPayloadData>(ViewParent::Screens, MakeEmptyScreenView);
  manager.Register<LoadingScreen, CommonPayloadData>(ViewParent::Screens, MakeLoadingScreenView);
  // Has its own payload because the opener chooses the clip and what follows it, as
  // InterfaceLevelServices does to reach the result screen. From the context it takes only the
  // video device.
  manager.Register<VideoScreen, VideoScreenPayloadData>(ViewParent::Screens, VideoScreenViewTemplate(context.video));
  // From here the pairs go under the popups' parent. UiRoot::Raycast searches that parent from its
  // last child, so of two open popups the later one gets the input as well as the top place.
  manager.Register<YesNoPopup, CommonPayloadData>(ViewParent::Popups, MakeYesNoPopupView);
  manager.Register<ComingSoonPopup, CommonPayloadData>(ViewParent::Popups, MakeComingSoonPopupView);
  manager.Register<HunterUnlockPopup, CommonPayloadData>(ViewParent::Popups, MakeHunterUnlockPopupView);
  manager.Register<QuitStoryPopup, CommonPayloadData>(ViewParent::Popups, MakeQuitStoryPopupView);
  manager.Register<AlertPopup, AlertPayloadData>(ViewParent::Popups, MakeAlertPopupView);
  manager.Register<CountdownPopup, CommonPayloadData>(ViewParent::Popups, MakeCountdownPopupView);
  // Purchase and unlock popups, and the boost offer.
  manager.Register<BuyItemPopup, BuyItemPayloadData>(ViewParent::Popups, MakeBuyItemPopupView);
  // A popup with a payload of its own, distinct from BuyCoinsScreen below, which is a store page
  // taking the common payload.
  manager.Register<BuyCoinsPopup, BuyCoinsPayloadData>(ViewParent::Popups, MakeBuyCoinsPopupView);
  manager.Register<UnlockLocationPopup, UnlockLocationPopupPayloadData>(ViewParent::Popups, MakeUnlockLocationPopupView);
  manager.Register<BuyLocationPopup, BuyLocationPayloadData>(ViewParent::Popups, MakeBuyLocationPopupView);
  manager.Register<UnlockStoryPopup, UnlockStoryPopupPayloadData>(ViewParent::Popups, MakeUnlockStoryPopupView);
  manager.Register<BoostPopup, BoostPayloadData>(ViewParent::Popups, MakeBoostPopupView);
  // The result screen and the store pages.
  manager.Register<PostGameplayWinScreen, CommonPayloadData>(ViewParent::Screens, MakePostGameplayWinView);
  // Registered after the popups, yet still beneath them, because the screens' parent lies below
  // the popups' parent.
  manager.Register<StoreScreen, CommonPayloadData>(ViewParent::Screens, MakeStoreScreenView);
  manager.Register<StoreTricksScreen, CommonPayloadData>(ViewParent::Screens, MakeStoreTricksScreenView);
  manager.Register<StoreGearScreen, CommonPayloadData>(ViewParent::Screens, MakeStoreGearScreenView);
  // The one store page here that does not take the common payload, so it is opened with
  // GadgetScreenPayloadData.
  manager.Register<StoreGadgetsScreen, GadgetScreenPayloadData>(ViewParent::Screens, MakeStoreGadgetsScreenView);
  manager.Register<GetFreeScreen, CommonPayloadData>(ViewParent::Screens, MakeGetFreeScreenView);
  manager.Register<BuyCoinsScreen, CommonPayloadData>(ViewParent::Screens, MakeBuyCoinsScreenView);
}

// The blocker is created from the finished root, as it lives under the overlay parent that
// UiRoot::Create makes. The caller gets a reference and does not own the root.
UiRoot& BuildInterfaceRoot(engine::Engine& engine, engine::ViewportSize viewport) {
  UiRoot& root = UiRoot::Create(engine, viewport);
  UIBlocker::Create(root);
  return root;
}

// The callback holds the context by reference, and a defaulted context is a temporary that ends
// with the caller's expression. The callback is therefore only valid while the manager is being
// built and must not be kept for later.
std::unique_ptr<ScreenManager> BuildScreenManager(UiRoot& root, const InterfaceContext& context) {
  return std::make_unique<ScreenManager>(root,
                                         [&context](ScreenManager& manager) { RegisterInterfacePairs(manager, context); });
}

std::unique_ptr<ScreenManager> BuildInterface(engine::Engine& engine, engine::ViewportSize viewport,
                                              const InterfaceContext& context) {
  // The inner call finishes first, so root and blocker exist before the manager is made. The
  // caller owns only the manager.
  return BuildScreenManager(BuildInterfaceRoot(engine, viewport), context);
}

}  // namespace freerun::ui
