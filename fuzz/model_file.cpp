// Feeds arbitrary bytes as a model file read after a fixed small body (so it may name the body's nodes and
// lines), then moves and recomputes the skeleton the way a figure does. Content errors are expected; a
// crash or a sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "character/model/model_object.h"
#include "content_root.h"

namespace {

constexpr std::string_view kBody = R"(<Scene>
  <Nodes>
    <NPivot Type="Node" X="0" Y="10" Mass="2" Collisible="true"/>
    <NHeel_1 Type="Node" X="-5" Y="0" Mass="1"/>
    <NHeel_2 Type="Node" X="-3" Y="0" Mass="1"/>
    <DetectorH Type="Node" X="12" Y="0"/>
    <DetectorV Type="Node" X="1" Y="10"/>
    <COM Type="CenterOfMass" X="0" Y="8" NodesCount="2" ChildNode1="NPivot" ChildNode2="NHeel_1"/>
  </Nodes>
  <Edges>
    <ELeg Type="Edge" End1="NPivot" End2="NHeel_1" Length="11.18"/>
  </Edges>
</Scene>)";

bool Setup() {
  fuzz::WriteContent("Models/body.xml", kBody);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  fuzz::WriteContent("Models/input.xml", std::string_view(reinterpret_cast<const char*>(data), size));
  auto model = freerun::ModelObject::Load({"body", "input"});
  if (!model) return 0;
  model->Position(freerun::Vector3d(100, 50, 0), "NPivot");
  model->RenderMacroNode();
  model->RenderDetector();
  (void)model->Velocity();
  model->Reset();
  return 0;
}
