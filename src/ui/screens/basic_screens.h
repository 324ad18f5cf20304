#pragma once
// An empty view of a screen's model, for screens shown and hidden by the framework before (or without) their
// own views; and, through store_screens.h, the store's pages that the other screens show by type.

#include "engine/object.h"
#include "ui/framework/screen.h"
#include "ui/screens/store_screens.h"

namespace freerun::ui {

template <class TScreen>
class PlainScreenView : public ScreenViewWithCommonPayload<TScreen> {
 public:
  void Init(TScreen&) override {}
};

// A full-screen view object carrying PlainScreenView<TScreen>.
template <class TScreen>
engine::Object& MakePlainScreenView(engine::Object& parent);

}  // namespace freerun::ui
