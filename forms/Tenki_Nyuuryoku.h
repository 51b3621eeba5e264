#pragma once

#include "data/ProgramState.h"
#include "platform/dialogs/Prompts.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"

#include <memory>

namespace nimro10 {

// The form `Tenki_Nyuuryoku`: the station weather form (caption 気象データの入力). Its row list
// shows the program state's list of these rows. The form is built when this object is made; the
// program loads it hidden at start-up with form().load(), which runs its load routine, and the menu
// shows it.
class Tenki_Nyuuryoku {
  public:
    Tenki_Nyuuryoku(ProgramState& state, platform::ui::EventLoop& loop,
                    platform::dialogs::Prompts& prompts);
    ~Tenki_Nyuuryoku();
    Tenki_Nyuuryoku(const Tenki_Nyuuryoku&) = delete;
    Tenki_Nyuuryoku& operator=(const Tenki_Nyuuryoku&) = delete;

    platform::ui::Form& form();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace nimro10
