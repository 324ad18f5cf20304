#pragma once
// The services of a headless run with a save (freerun-sim --data DIR): the two catalogues of the content
// root, the save document in DIR and the analytics its "Services.json" chooses (by default the local
// stand-ins, recording into DIR), made for the run and dropped with it.

#include <memory>
#include <string>

#include "level/play/level_simulation.h"

namespace freerun {

// A SimulationServicesFactory: reads the catalogues under the content root (already set) and the save in
// `options.data` (made when missing), selects the run's mode, and gives services that drop the managers
// again when they go. Nothing, with `error` naming the folder, when the folder cannot be made or the save in
// it cannot keep the run's progress (one it cannot read is left untouched).
std::unique_ptr<LevelServices> MakeShellSimulationServices(const SimulationOptions& options, std::string& error);

}  // namespace freerun
