#pragma once

#include "platform/Machine.h"
#include "platform/backend/Events.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui {

class Control;
class Form;
class MenuItem;

// Thrown to end every event loop at once; never reported in a message box.
class LoopEnded : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The back end has no more events while a modal box waits for its answer (a headless script
// ran out). The message names the box, e.g. `message box "注　意"` (UTF-8).
class ScriptExhausted : public LoopEnded {
  public:
    explicit ScriptExhausted(const std::string& box)
        : LoopEnded("the event script ran out inside " + box)
    {
    }
};

// The user closed the window: every loop ends.
class QuitRequested : public LoopEnded {
  public:
    QuitRequested() : LoopEnded("the user closed the window") {}
};

// Hands the back end's events to the forms, one at a time: each handler runs to completion
// before the next event is read. After every event the text plane is repainted from the
// shown forms (bottom to top, then the menu bars, then the modal boxes) and presented.
//
// While no form is shown (all hidden, or hideAll()), the loop leaves the text plane alone,
// so commands can print on it; a modal box shown then is drawn over what the plane holds,
// which is put back when the box closes.
//
// Keys go to the active form (the one shown or pressed last): first its onKeyDown, then Tab
// and Shift+Tab move the focus in tab order (after the focused control's key handler let
// code 9 pass), other keys go to the focused control; an arrow key the control does not use
// moves the focus as Tab and Shift+Tab do. GRPH opens the menu bar of the topmost shown form
// that has one. A press activates its form and brings it to the front; a press on a control
// focuses it; a press on the empty area raises the form's onMouseDown. A transparent form
// (background 0) takes a press on its empty area only where no other form lies beneath the
// cell, and such a press does not bring it to the front, so a full-screen transparent form
// never hides the forms under it from the mouse.
//
// A handler that throws std::exception is reported in a message box and the loop goes on.
class EventLoop {
  public:
    explicit EventLoop(Machine& machine);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    Machine& machine() const { return m_machine; }

    // Handles events until quit() is called, the user closes the window, or the back end has
    // no more events.
    void run();
    // Ends run() after the current handler.
    void quit() { m_quit = true; }

    // Asked when the user closes the window, in whatever loop the request arrives: true ends
    // every loop (QuitRequested), false goes on. Without it, or when the system asks the
    // program to end, every loop ends at once. Closing the window again while the question is
    // asked ends them too.
    std::function<bool()> onCloseRequest;
    // Called after every event has been handled (before the repaint), in every loop.
    std::function<void(const Event&)> afterEvent;
    // Answers a close request read outside dispatch() (by a command that waits for events
    // itself) as dispatch() answers one: throws QuitRequested when every loop is to end,
    // returns when the program goes on.
    void closeRequested(const QuitEvent& quit);

    // Shows `form` modally and handles events until it is hidden; only the form takes input
    // meanwhile. `description` names the box for ScriptExhausted (UTF-8).
    void runModal(Form& form, const std::string& description);

    // Handles one event (then repaints and presents).
    void dispatch(const Event& event);

    // Hides all forms at once / shows them again (the forms keep their own shown state).
    void hideAll();
    void showAll();
    bool allHidden() const { return m_allHidden; }

    // Repaints the text plane from the shown forms (see above) and presents it.
    void repaint();

    Control* focused() const { return m_focus; }
    Form* activeForm() const;
    // Moves the focus, raising onLostFocus and onGotFocus; nullptr removes it.
    void setFocus(Control* control);

    // Used by Form.
    void registerForm(Form& form);
    void unregisterForm(Form& form);
    void showForm(Form& form);
    void hideForm(Form& form);
    bool displayed(const Form& form) const;

  private:
    void handle(const KeyEvent& key);
    void handle(const TextEvent& text);
    void handle(const MouseEvent& mouse);
    void press(const MouseEvent& mouse);
    void activate(Form* form);
    void moveFocus(Form& form, int direction);
    void bringToFront(Form& form);
    bool isModal(const Form& form) const;
    bool anyBaseDisplayed() const;
    Form* formAt(int row, int column) const;
    Form* menuForm() const;
    Form* openMenuForm() const;
    void choose(MenuItem* item);
    void report(const std::exception& error);
    std::optional<Event> nextEvent();

    Machine& m_machine;
    std::vector<Form*> m_forms; // z-order, bottom first
    std::vector<Form*> m_modal; // the modal boxes, innermost last
    Form* m_active = nullptr;
    Control* m_focus = nullptr;
    Control* m_capture = nullptr;
    std::optional<TextPlane> m_underModal;
    bool m_planeHoldsForms = false;
    bool m_allHidden = false;
    bool m_quit = false;
    bool m_askingToClose = false;
};

// What the user is told (Shift-JIS) when a command fails with an exception: the reason in the
// program's words (out of memory, data too large, or an unexpected fault) and that the command
// was stopped.
std::string failureMessage(const std::exception& error);

} // namespace platform::ui
