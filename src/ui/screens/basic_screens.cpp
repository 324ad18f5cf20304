/*
 * Builds a widget named by the screen's view path and attaches a view that wires nothing.
 */
#include "ui/screens/basic_screens.h"

#include "ui/framework/ui_root.h"

namespace freerun::ui {

template <class TScreen>
engine::Object& MakePlainScreenView(engine::Object& parent) {
  engine::Object& root = MakeWidget(parent, TScreen::kViewPath);
  root.AddComponent<PlainScreenView<TScreen>>();
  return root;
}


}  // namespace freerun::ui
