#include "platform/ui/EventLoop.h"

#include "platform/text/Sjis.h"
#include "platform/ui/Control.h"
#include "platform/ui/Draw.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace platform::ui {

EventLoop::EventLoop(Machine& machine) : m_machine(machine) {}

void EventLoop::registerForm(Form& form)
{
    m_forms.push_back(&form);
}

void EventLoop::unregisterForm(Form& form)
{
    std::erase(m_forms, &form);
    std::erase(m_modal, &form);
    if (m_active == &form)
        m_active = nullptr;
    if (m_focus && m_focus->form() == &form)
        m_focus = nullptr;
    if (m_capture && m_capture->form() == &form)
        m_capture = nullptr;
}

bool EventLoop::isModal(const Form& form) const
{
    return std::find(m_modal.begin(), m_modal.end(), &form) != m_modal.end();
}

bool EventLoop::displayed(const Form& form) const
{
    return form.visible() && (isModal(form) || !m_allHidden);
}

bool EventLoop::anyBaseDisplayed() const
{
    return std::any_of(m_forms.begin(), m_forms.end(),
                       [this](const Form* f) { return displayed(*f) && !isModal(*f); });
}

Form* EventLoop::activeForm() const
{
    if (!m_active || !displayed(*m_active))
        return nullptr;
    if (!m_modal.empty() && m_active != m_modal.back())
        return nullptr;
    return m_active;
}

void EventLoop::setFocus(Control* control)
{
    if (control == m_focus)
        return;
    Control* old = m_focus;
    m_focus = control;
    if (control && control->form())
        control->form()->setLastFocus(control);
    if (old && old->onLostFocus)
        old->onLostFocus();
    if (control && control->onGotFocus)
        control->onGotFocus();
}

void EventLoop::activate(Form* form)
{
    m_active = form;
    if (!form) {
        setFocus(nullptr);
        return;
    }
    const auto order = form->tabOrder();
    Control* target = form->lastFocus();
    if (std::find(order.begin(), order.end(), target) == order.end())
        target = order.empty() ? nullptr : order.front();
    setFocus(target);
}

void EventLoop::bringToFront(Form& form)
{
    std::erase(m_forms, &form);
    m_forms.push_back(&form);
}

void EventLoop::showForm(Form& form)
{
    form.setVisibleFlag(true);
    bringToFront(form);
    activate(&form);
}

void EventLoop::hideForm(Form& form)
{
    if (!form.visible())
        return;
    form.setVisibleFlag(false);
    if (m_capture && m_capture->form() == &form)
        m_capture = nullptr;
    if (isModal(form) || m_active != &form)
        return;
    Form* next = nullptr;
    for (auto it = m_forms.rbegin(); it != m_forms.rend() && !next; ++it)
        if ((*it)->visible() && !isModal(**it))
            next = *it;
    activate(next);
}

void EventLoop::hideAll()
{
    m_allHidden = true;
    m_capture = nullptr;
    repaint();
}

void EventLoop::showAll()
{
    m_allHidden = false;
    repaint();
}

void EventLoop::repaint()
{
    TextPlane& text = m_machine.text;
    const bool base = anyBaseDisplayed();
    const bool modal =
        std::any_of(m_modal.begin(), m_modal.end(), [](const Form* f) { return f->visible(); });
    if (base) {
        text.clear();
        for (const Form* f : m_forms)
            if (displayed(*f) && !isModal(*f))
                f->paint(text, m_focus);
        for (const Form* f : m_forms)
            if (displayed(*f) && !isModal(*f))
                f->paintMenu(text);
        m_planeHoldsForms = true;
    } else if (modal && m_underModal) {
        copyPlane(text, *m_underModal);
    } else if (!modal && m_planeHoldsForms) {
        text.clear();
        m_planeHoldsForms = false;
    }
    for (const Form* f : m_modal)
        if (f->visible())
            f->paint(text, m_focus);
    m_machine.present();
}

std::optional<Event> EventLoop::nextEvent()
{
    Backend* backend = m_machine.backend();
    if (!backend)
        return std::nullopt;
    return backend->waitEvent();
}

void EventLoop::run()
{
    m_quit = false;
    repaint();
    while (!m_quit) {
        auto event = nextEvent();
        if (!event)
            return;
        try {
            dispatch(*event);
        } catch (const QuitRequested&) {
            return;
        }
    }
}

void EventLoop::runModal(Form& form, const std::string& description)
{
    Form* previousActive = m_active;
    Control* previousFocus = m_focus;
    m_focus = nullptr;
    const bool keepsPlane = !anyBaseDisplayed() && !m_underModal;
    if (keepsPlane)
        m_underModal = m_machine.text;
    m_modal.push_back(&form);
    struct Restore {
        EventLoop& loop;
        Form& form;
        Form* active;
        Control* focus;
        bool keepsPlane;
        ~Restore()
        {
            form.setVisibleFlag(false);
            std::erase(loop.m_modal, &form);
            const bool registered =
                std::find(loop.m_forms.begin(), loop.m_forms.end(), active) != loop.m_forms.end();
            loop.m_active = registered ? active : nullptr;
            loop.m_focus = (registered && focus && focus->form() == active) ? focus : nullptr;
            loop.m_capture = nullptr;
            if (keepsPlane && loop.m_underModal) {
                copyPlane(loop.m_machine.text, *loop.m_underModal);
                loop.m_underModal.reset();
            }
            loop.repaint();
        }
    } restore{*this, form, previousActive, previousFocus, keepsPlane};

    form.load();
    form.setVisibleFlag(true);
    bringToFront(form);
    activate(&form);
    repaint();
    while (form.visible()) {
        auto event = nextEvent();
        if (!event)
            throw ScriptExhausted(description);
        dispatch(*event);
    }
}

std::string failureMessage(const std::exception& error)
{
    // The reason in the program's own words; the library's English text means nothing to the
    // user.
    std::string reason;
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        reason = sjis("メモリが足りません。");
    else if (dynamic_cast<const std::length_error*>(&error) != nullptr)
        reason = sjis("データが大きすぎて扱えません。");
    else
        reason = sjis("思いがけない誤りが起きました。");
    return reason + sjis("\r\nこの操作は中止しました。");
}

void EventLoop::closeRequested(const QuitEvent& quit)
{
    if (!quit.byUser || !onCloseRequest || m_askingToClose)
        throw QuitRequested();
    m_askingToClose = true;
    bool close = false;
    try {
        close = onCloseRequest();
    } catch (...) {
        m_askingToClose = false;
        throw;
    }
    m_askingToClose = false;
    if (close)
        throw QuitRequested();
}

void EventLoop::report(const std::exception& error)
{
    MessageBox::show(*this, failureMessage(error), Buttons::Ok, sjis("エラー"));
}

void EventLoop::dispatch(const Event& event)
{
    try {
        std::visit(
            [this](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, QuitEvent>)
                    closeRequested(e);
                else
                    handle(e);
            },
            event);
        if (afterEvent)
            afterEvent(event);
    } catch (const LoopEnded&) {
        throw;
    } catch (const std::exception& error) {
        report(error);
    }
    repaint();
}

Form* EventLoop::openMenuForm() const
{
    for (Form* f : m_forms)
        if (displayed(*f) && f->hasMenu() && f->menu().isOpen())
            return f;
    return nullptr;
}

Form* EventLoop::menuForm() const
{
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it)
        if (displayed(**it) && !isModal(**it) && (*it)->hasMenu())
            return *it;
    return nullptr;
}

void EventLoop::choose(MenuItem* item)
{
    if (item)
        item->click();
}

void EventLoop::moveFocus(Form& form, int direction)
{
    const auto order = form.tabOrder();
    if (order.empty())
        return;
    const int n = static_cast<int>(order.size());
    const auto at = std::find(order.begin(), order.end(), m_focus);
    int next = direction > 0 ? 0 : n - 1;
    if (at != order.end())
        next = (static_cast<int>(at - order.begin()) + direction + n) % n;
    setFocus(order[static_cast<std::size_t>(next)]);
}

void EventLoop::handle(const KeyEvent& key)
{
    if (Form* f = openMenuForm()) {
        choose(f->menu().keyDown(key));
        return;
    }
    if (key.key == Key::Grph) {
        if (Form* f = m_modal.empty() ? menuForm() : nullptr)
            f->menu().open();
        return;
    }
    Form* form = activeForm();
    if (!form || (form->onKeyDown && form->onKeyDown(key)))
        return;
    Control* control = (m_focus && m_focus->form() == form) ? m_focus : nullptr;
    if (key.key == Key::Tab) {
        if (!control || control->offerKey(9))
            moveFocus(*form, (key.modifiers & ModShift) ? -1 : 1);
        return;
    }
    if (!control || control->keyDown(key))
        return;
    if (key.key == Key::Up || key.key == Key::Left)
        moveFocus(*form, -1);
    else if (key.key == Key::Down || key.key == Key::Right)
        moveFocus(*form, 1);
}

void EventLoop::handle(const TextEvent& text)
{
    if (openMenuForm())
        return;
    Form* form = activeForm();
    if (form && m_focus && m_focus->form() == form)
        m_focus->textInput(text.sjis);
}

void EventLoop::handle(const MouseEvent& mouse)
{
    if (mouse.kind == MouseEvent::Kind::Press) {
        press(mouse);
        return;
    }
    if (!m_capture)
        return;
    Control* control = m_capture;
    const Rect client = control->form()->client();
    const int row = mouse.row() - client.row - control->bounds().row;
    const int column = mouse.column() - client.column - control->bounds().column;
    if (mouse.kind == MouseEvent::Kind::Motion)
        control->mouseDrag(row, column);
    else
        control->mouseRelease();
    if (!control->holdsMouse())
        m_capture = nullptr;
}

Form* EventLoop::formAt(int row, int column) const
{
    if (!m_modal.empty()) {
        Form* top = m_modal.back();
        return top->bounds().contains(row, column) ? top : nullptr;
    }
    Form* transparent = nullptr;
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it) {
        Form& f = **it;
        if (!displayed(f) || !f.bounds().contains(row, column))
            continue;
        if (f.background() != 0 || f.controlAt(row, column))
            return &f;
        if (!transparent)
            transparent = &f;
    }
    return transparent;
}

void EventLoop::press(const MouseEvent& mouse)
{
    const int row = mouse.row();
    const int column = mouse.column();
    if (Form* f = openMenuForm()) {
        choose(f->menu().press(row, column, f->client().row, f->client().column));
        return;
    }
    // A press on a shown menu bar opens its menu, also over a transparent window that reads
    // presses on the map (the correction and cross-section windows): what the user points at
    // is the menu, never the map beneath it. Right of the bar's last entry the map shows, and
    // a press there is one on the map.
    if (m_modal.empty())
        for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it)
            if (displayed(**it) && (*it)->menuBarAt(row, column)) {
                Form& f = **it;
                choose(f.menu().press(row, column, f.client().row, f.client().column));
                return;
            }
    Form* form = formAt(row, column);
    if (!form)
        return;
    Control* control = form->controlAt(row, column);
    if (control || form->background() != 0)
        bringToFront(*form);
    if (m_active != form)
        activate(form);
    const Rect client = form->client();
    if (control) {
        if (control->focusable())
            setFocus(control);
        control->mousePress(row - client.row - control->bounds().row,
                            column - client.column - control->bounds().column, mouse);
        if (control->holdsMouse())
            m_capture = control;
        return;
    }
    if (form->onMouseDown)
        form->onMouseDown(
            FormMouse{mouse.button, mouse.modifiers, column - client.column, row - client.row});
}

} // namespace platform::ui
