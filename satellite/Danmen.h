#pragma once

#include "data/ProgramState.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "satellite/cloud_section.h"

namespace nimro10 {

// The cloud cross-section window: a transparent, borderless form over the whole screen, so
// that presses anywhere on the map reach it while the picture shows through. Its buttons arm
// a north-south ("+") or an east-west ("-") section in WorkText; each press on the map left of
// column 51 then draws another profile. The mode is shared with other windows and is never
// reset here.
class Danmen {
  public:
    Danmen(ProgramState& state, platform::ui::EventLoop& loop, CloudSection& section);
    Danmen(const Danmen&) = delete;
    Danmen& operator=(const Danmen&) = delete;

    // The menu command: shows the window modeless (loading it the first time).
    void show() { m_form.show(); }
    platform::ui::Form& form() { return m_form; }

    void Form_Load();
    void cmdDTate_Click();
    void cmdDYoko_Click();
    void Form_MouseDown(const platform::ui::FormMouse& press);
    void cmdDcls_Click();
    void cmdEnd_Click();

  private:
    void addControls();
    void armMode(const char* mode);

    ProgramState& s;
    CloudSection& section;
    platform::ui::Screen screen;
    platform::ui::Form m_form;
};

} // namespace nimro10
