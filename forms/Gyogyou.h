#pragma once

#include "data/ProgramState.h"
#include "platform/dialogs/Prompts.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"

#include <memory>

namespace nimro10 {

// The form `Gyogyou`: the fishery weather form (caption 漁業気象データの入力). Its row list shows
// the program state's list of these rows. The form is built when this object is made; the program
// loads it hidden at start-up with form().load(), which runs its load routine, and the menu shows
// it.
class Gyogyou {
  public:
    Gyogyou(ProgramState& state, platform::ui::EventLoop& loop,
            platform::dialogs::Prompts& prompts);
    ~Gyogyou();
    Gyogyou(const Gyogyou&) = delete;
    Gyogyou& operator=(const Gyogyou&) = delete;

    platform::ui::Form& form();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace nimro10
