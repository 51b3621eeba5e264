#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

// A line of text in the form's own style. Presses on it go to the form.
class Label : public Control {
  public:
    Label(std::string name, Rect bounds, std::string caption);

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string sjisCaption) { m_caption = std::move(sjisCaption); }

    void paint(PaintContext& context) const override;

  private:
    std::string m_caption;
};

} // namespace platform::ui
