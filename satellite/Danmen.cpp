#include "satellite/Danmen.h"

#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

namespace nimro10 {

namespace {

using platform::sjis;
using platform::ui::CommandButton;
using platform::ui::Rect;

constexpr const char* NorthSouth = "+";
constexpr const char* EastWest = "-";

} // namespace

Danmen::Danmen(ProgramState& state, platform::ui::EventLoop& loop, CloudSection& cloudSection)
    : s(state), section(cloudSection), screen(loop),
      m_form(loop, "Danmen", "Danmen", Rect{0, 0, 25, 80}, platform::ui::Border::None, 0)
{
    addControls();
    m_form.onLoad = [this] { Form_Load(); };
    m_form.onMouseDown = [this](const platform::ui::FormMouse& press) { Form_MouseDown(press); };
}

void Danmen::addControls()
{
    // The label cannot take the focus, so its place in the tab order has no effect.
    m_form.add<platform::ui::Label>("Label1", Rect{6, 65, 1, 14}, sjis("  雲の断面図"));
    m_form.add<platform::ui::TextBox>("Text1", Rect{7, 65, 5, 14}, "", 4,
                                      platform::ui::TextLines::Multi);
    auto button = [this](const char* name, int row, const char* caption, int tab,
                         void (Danmen::*handler)()) {
        m_form.add<CommandButton>(name, Rect{row, 65, 3, 14}, sjis(caption), tab).onClick =
            [this, handler] { (this->*handler)(); };
    };
    button("cmdDYoko", 12, "東西の断面図", 1, &Danmen::cmdDYoko_Click);
    button("cmdDTate", 15, "南北の断面図", 0, &Danmen::cmdDTate_Click);
    button("cmdDcls", 18, "図をもとへ", 5, &Danmen::cmdDcls_Click);
    button("cmdEnd", 21, "もどる", 2, &Danmen::cmdEnd_Click);
}

void Danmen::Form_Load()
{
    m_form.textBox("Text1").setText("");
}

void Danmen::armMode(const char* mode)
{
    s.WorkText = mode;
    m_form.textBox("Text1").setText(sjis("地図の上をクリック"));
}

void Danmen::cmdDTate_Click()
{
    armMode(NorthSouth);
}

void Danmen::cmdDYoko_Click()
{
    armMode(EastWest);
}

void Danmen::Form_MouseDown(const platform::ui::FormMouse& press)
{
    const std::optional<SectionNode> node = sectionNodeForPress(press.column, press.row);
    if (!node || (s.WorkText != NorthSouth && s.WorkText != EastWest))
        return;
    screen.hide();
    if (s.WorkText == NorthSouth)
        section.DanmenTate(node->gx, node->gy);
    else
        section.DanmenYoko(node->gx, node->gy);
    screen.show();
}

void Danmen::cmdDcls_Click()
{
    screen.hide();
    section.DanmenModosu();
    screen.show();
}

void Danmen::cmdEnd_Click()
{
    screen.hide();
    section.DanmenModosu();
    m_form.hide();
    screen.show();
}

} // namespace nimro10
