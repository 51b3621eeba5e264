#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

// A framed button with its caption centred. A click, or Return or Space while it has the
// focus, raises onClick.
class CommandButton : public Control {
  public:
    CommandButton(std::string name, Rect bounds, std::string caption, int tabIndex);

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string sjisCaption) { m_caption = std::move(sjisCaption); }

    // Raises onClick as a press would.
    void click();

    std::function<void()> onClick;

    bool focusable() const override { return enabled() && visible(); }
    void paint(PaintContext& context) const override;
    bool keyDown(const KeyEvent& key) override;
    void mousePress(int row, int column, const MouseEvent& event) override;

  private:
    std::string m_caption;
};

} // namespace platform::ui
