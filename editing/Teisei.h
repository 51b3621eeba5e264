#pragma once

#include "analysis/Analysis.h"
#include "data/ProgramState.h"
#include "data/file_commands.h"
#include "drawing/MapDrawing.h"
#include "platform/Machine.h"
#include "platform/dialogs/Prompts.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>

namespace nimro10 {

// The correction form `Teisei`: a borderless, transparent window over the whole screen with
// its control panel on the right; presses on the map area inspect, raise or lower grid nodes.
class Teisei {
  public:
    Teisei(ProgramState& state, platform::Machine& machine, platform::ui::EventLoop& loop,
           platform::dialogs::Prompts& prompts, Analysis& analysis, MapDrawing& map,
           FileCommands& files);
    ~Teisei();
    Teisei(const Teisei&) = delete;
    Teisei& operator=(const Teisei&) = delete;

    platform::ui::Form& form();

    // Erases the cells that share node (gx, gy) and traces their isobars again in yellow.
    void SyuuseiByouga(LONG gx, LONG gy);

    // Called after a press raised or lowered a grid node.
    void setOnCorrected(std::function<void()> handler);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace nimro10
