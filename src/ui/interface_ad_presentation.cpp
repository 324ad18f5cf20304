/*
 * Carries the ad flow's requests to sound, the input blocker, popups and translations. Sound,
 * screen manager and localization are looked up at each call, so they may appear after this object
 * is made; until then a call does nothing, gives an empty text or, for the two popups, answers no.
 */
#include "ui/interface_ad_presentation.h"

#include "shell/localization/localization_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/boost_popup.h"
#include "ui/widgets/ui_blocker.h"

namespace freerun::ui {

void InterfaceAdPresentation::PauseAllSound() {
  if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PauseAll(true);
}

void InterfaceAdPresentation::ResumeAllSound() {
  if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PauseAll(false);
}

void InterfaceAdPresentation::ShowBlocker() { UIBlocker::Block(); }

void InterfaceAdPresentation::RemoveBlocker() { UIBlocker::UnBlock(); }

void InterfaceAdPresentation::ShowAlertPopup(const AlertPopupRequest& request, std::function<void(bool)> onResult) {
  // Covers both an empty function and one that returns null.
  ScreenManager* screens = screens_ ? screens_() : nullptr;
  if (!screens) {
    engine::Log::Error("The interface is not there yet: the alert \"" + request.title + "\" is answered no");
    // Answered within this call, so that a flow waiting for the result goes on instead of hanging.
    if (onResult) onResult(false);
    return;
  }
  // The popup only reports the button through onResult; closing it is left to the asker, through
  // ClosePopup.
  screens->Popup<AlertPopup, AlertPayloadData>(
      {request.title, request.message, request.okText, request.cancelText, Callback<bool>(std::move(onResult))});
}

void InterfaceAdPresentation::ShowBoostPopup(BoostDialogType type, std::function<void(bool)> onResult) {
  // Any type but AFTER_BOOST becomes the offer with both buttons.
  const auto dialog = type == BoostDialogType::AFTER_BOOST ? BoostPayloadData::DialogType::AFTER_BOOST
                                                            : BoostPayloadData::DialogType::BOOST;
  ScreenManager* screens = screens_ ? screens_() : nullptr;
  if (!screens) {
    engine::Log::Error("The interface is not there yet: the boost offer is answered no");
    if (onResult) onResult(false);
    return;
  }
  screens->Popup<BoostPopup, BoostPayloadData>(BoostPayloadData(dialog, Callback<bool>(std::move(onResult))));
}

void InterfaceAdPresentation::ClosePopup() {
  if (ScreenManager* screens = screens_ ? screens_() : nullptr) screens->ClosePopup();
}

std::string InterfaceAdPresentation::Translate(std::string_view key) const {
  if (!LocalizationManager::IsInited()) return {};
  // A key without a translation gives the same empty text as localization that is not ready.
  return LocalizationManager::Instance()->GetTranslation(key).value_or("");
}

}  // namespace freerun::ui
