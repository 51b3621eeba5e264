#pragma once

#include "analysis/Analysis.h"
#include "data/ProgramState.h"
#include "drawing/MapDrawing.h"
#include "platform/Machine.h"
#include "platform/dialogs/Prompts.h"
#include "platform/dosfs/FileSystem.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"

#include <memory>

namespace nimro10 {

// The sequence form `Cont` (caption 等圧線連続表示): a list of isobar files shown one after
// another on a clean map.
class Cont {
  public:
    Cont(ProgramState& state, platform::Machine& machine, platform::ui::EventLoop& loop,
         platform::dialogs::Prompts& prompts, platform::dosfs::FileSystem& fs, Analysis& analysis,
         MapDrawing& map);
    ~Cont();
    Cont(const Cont&) = delete;
    Cont& operator=(const Cont&) = delete;

    platform::ui::Form& form();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace nimro10
