#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

// A vertical scroll bar with the minimum at the top: an arrow row at each end and a track
// with a one-row thumb between them. The arrows change the value by the small change, a press
// on the track above or below the thumb by the large change, and dragging the thumb sets the
// value from its row. Keys: Up and Down (small change), PageUp and PageDown (large change),
// Home and End (minimum and maximum).
//
// Invariant: min() <= value() <= max(). Every change of the value, by the user or by
// setValue(), raises onChange.
class VScrollBar : public Control {
  public:
    VScrollBar(std::string name, Rect bounds, int tabIndex, int minimum, int maximum);

    int value() const { return m_value; }
    // Clamps to the range; raises onChange when the value changes.
    void setValue(int value);
    int min() const { return m_min; }
    int max() const { return m_max; }
    // Pre: minimum <= maximum. The value is pulled into the new range.
    void setRange(int minimum, int maximum);
    void setSmallChange(int change) { m_small = change; }
    void setLargeChange(int change) { m_large = change; }

    std::function<void()> onChange;

    bool focusable() const override { return enabled() && visible(); }
    void paint(PaintContext& context) const override;
    bool keyDown(const KeyEvent& key) override;
    void mousePress(int row, int column, const MouseEvent& event) override;
    bool holdsMouse() const override { return m_dragging; }
    void mouseDrag(int row, int column) override;
    void mouseRelease() override { m_dragging = false; }

  private:
    int trackRows() const { return bounds().height - 2; }
    int thumbRow() const; // relative to the control
    int valueAtTrack(int trackRow) const;

    int m_min;
    int m_max;
    int m_value;
    int m_small = 1;
    int m_large = 1;
    bool m_dragging = false;
};

} // namespace platform::ui
