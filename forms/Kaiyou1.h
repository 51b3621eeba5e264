#pragma once

#include "data/ProgramState.h"
#include "platform/dialogs/Prompts.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"

#include <memory>

namespace nimro10 {

// The form `Kaiyou1`: the ship report form (caption 船舶からの報告データの入力). Its row list shows
// the program state's list of these rows. The form is built when this object is made; the program
// loads it hidden at start-up with form().load(), which runs its load routine, and the menu shows
// it.
class Kaiyou1 {
  public:
    Kaiyou1(ProgramState& state, platform::ui::EventLoop& loop,
            platform::dialogs::Prompts& prompts);
    ~Kaiyou1();
    Kaiyou1(const Kaiyou1&) = delete;
    Kaiyou1& operator=(const Kaiyou1&) = delete;

    platform::ui::Form& form();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace nimro10
