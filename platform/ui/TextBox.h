#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

enum class TextLines { Single, Multi };

// A framed text box (3 rows high for one line; more rows for the multi-line kind). Typed text
// arrives as Shift-JIS; each character goes through onKeyPress, which may cancel it, before it
// is inserted. Backspace (8), Tab (9) and Return (13) go through onKeyPress too. Widths count
// bytes: a full-width character takes two cells and is never shown by halves.
//
// A single-line box edits at a caret moved by the cursor keys, Home and End; Backspace and
// Delete remove the character before and after it. A multi-line box wraps its text at its
// inner width, breaks lines at CR LF and edits at the end of its text (Return adds CR LF).
class TextBox : public Control {
  public:
    TextBox(std::string name, Rect bounds, std::string text, int tabIndex,
            TextLines lines = TextLines::Single);

    const std::string& text() const { return m_text; }
    // Sets the text and puts the caret at its end; raises no event.
    void setText(std::string sjisText);
    // Marks the whole text so that the next typed character replaces it.
    void selectAll() { m_allSelected = true; }
    std::size_t caret() const { return m_caret; }

    std::function<void(KeyPress&)> onKeyPress;
    // Raised after the user changed the text.
    std::function<void()> onChange;

    bool focusable() const override { return enabled() && visible(); }
    void paint(PaintContext& context) const override;
    bool keyDown(const KeyEvent& key) override;
    void textInput(std::string_view sjisText) override;
    bool offerKey(int code) override;
    void mousePress(int row, int column, const MouseEvent& event) override;

  private:
    Rect inner() const;
    void insert(std::string_view bytes);
    void eraseBefore();
    void eraseAfter();
    void changed();
    void paintSingle(PaintContext& context, Rect area, Style style) const;
    void paintMulti(PaintContext& context, Rect area, Style style) const;

    std::string m_text;
    std::size_t m_caret = 0;
    mutable std::size_t m_scroll = 0;
    bool m_allSelected = false;
    TextLines m_lines;
};

// The character code offered to key handlers for the character at byte i.
int characterCode(std::string_view sjisText, std::size_t i);

} // namespace platform::ui
