#pragma once

namespace platform::ui {

class EventLoop;

// The screen object of the forms: hides every form at once, so the whole graphics plane is
// seen, and shows them again as they were.
class Screen {
  public:
    explicit Screen(EventLoop& loop) : m_loop(loop) {}

    // Post: no form is drawn and the text plane is blank; it stays untouched until show().
    void hide();
    // Post: every form that was shown before hide() (and not hidden since) is drawn again.
    void show();
    bool hidden() const;

  private:
    EventLoop& m_loop;
};

} // namespace platform::ui
