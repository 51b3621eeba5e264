#include "forms/Tenki_Nyuuryoku.h"

#include "data/builtin_tables.h"
#include "data/row_texts.h"
#include "forms/entry_rows.h"
#include "forms/form_pieces.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace nimro10 {

using platform::sjis;
using platform::ui::ComboBox;
using platform::ui::CommandButton;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::TextBox;

struct Tenki_Nyuuryoku::Impl {
    Impl(ProgramState& s, platform::ui::EventLoop& loop, platform::dialogs::Prompts& p)
        : state(s), prompts(p),
          form(loop, "Tenki_Nyuuryoku", sjis("気象データの入力"), EntryFormBounds),
          kansokubi(form.add<TextBox>("kansokubi", Rect{0, 0, 3, 30}, "", 8)),
          Tugi(form.add<CommandButton>("Tugi", Rect{0, 39, 3, 17}, sjis("データ入力"), 5)),
          Setumei(form.add<CommandButton>("Setumei", Rect{0, 60, 3, 9}, sjis("説明"), 10)),
          Modoru(form.add<CommandButton>("Modoru", Rect{0, 70, 3, 8}, sjis("もどる"), 11)),
          KansokuData(form.add<ComboBox>("KansokuData", Rect{3, 0, 19, 37}, 12)),
          Huukou(form.add<ComboBox>("Huukou", Rect{3, 37, 19, 10}, 0)),
          Label1(form.add<Label>("Label1", Rect{3, 48, 1, 5}, sjis("風力"))),
          Huuryoku(addNumericField(form, "Huuryoku", Rect{4, 48, 3, 5}, 1, Rect{7, 49, 14, 3}, 9,
                                   WindForceField, s.WorkText)),
          Tenki(form.add<ComboBox>("Tenki", Rect{3, 53, 19, 10}, 2)),
          Kiatu(addNumericField(form, "Kiatu", Rect{4, 64, 3, 7}, 3, Rect{7, 66, 14, 3}, 6,
                                PressureField, s.WorkText)),
          Label2(form.add<Label>("Label2", Rect{3, 65, 1, 5}, sjis("気圧"))),
          Ondo(addNumericField(form, "Ondo", Rect{4, 71, 3, 6}, 4, Rect{7, 73, 14, 3}, 7,
                               TemperatureField, s.WorkText)),
          Label3(form.add<Label>("Label3", Rect{3, 72, 1, 5}, sjis("気温")))
    {
        bindRowList(KansokuData, state.stationList);
        form.onLoad = [this] { Form_Load(); };
        Tugi.onClick = [this] { Tugi_Click(); };
        Setumei.onClick = [this] { Setumei_Click(); };
        Modoru.onClick = [this] { form.hide(); };
    }

    void Form_Load();
    void Tugi_Click();
    void Setumei_Click();

    ProgramState& state;
    platform::dialogs::Prompts& prompts;
    platform::ui::Form form;
    TextBox& kansokubi;
    CommandButton& Tugi;
    CommandButton& Setumei;
    CommandButton& Modoru;
    ComboBox& KansokuData;
    ComboBox& Huukou;
    Label& Label1;
    NumericField Huuryoku;
    ComboBox& Tenki;
    NumericField Kiatu;
    Label& Label2;
    NumericField Ondo;
    Label& Label3;
};

void Tenki_Nyuuryoku::Impl::Form_Load()
{
    platform::ItemList& list = state.stationList;
    const int stations = std::clamp<int>(state.TenkiSuu, 0, MaxRows);
    list.clear();
    for (int i = 0; i < stations; ++i)
        list.add(state.TitenName(i));
    fillCombo(Huukou, directionNames(), 7);
    showDefault(Huuryoku, 0);
    fillCombo(Tenki, weatherNames(), 0);
    showDefault(Kiatu, 1013);
    showDefault(Ondo, 20);
    // Rows that already hold values (after an observation file was read) are rebuilt; only
    // station rows exist in this list.
    const int rebuilt = static_cast<int>(std::min<LONG>(state.TitenLast, stations));
    for (int i = 0; i < rebuilt; ++i)
        list.replace(i, stationListLine(state, i));
    KansokuData.setSelectedIndex(0);
}

void Tenki_Nyuuryoku::Impl::Tugi_Click()
{
    StationFields fields;
    fields.direction = Huukou.selectedIndex();
    fields.directionText = Huukou.text();
    fields.force = Huuryoku.box.text();
    fields.weather = Tenki.selectedIndex();
    fields.weatherText = Tenki.text();
    fields.pressure = Kiatu.box.text();
    fields.temperature = Ondo.box.text();
    enterStationRow(state, fields);
}

void Tenki_Nyuuryoku::Impl::Setumei_Click()
{
    const std::string text = entryHelpText(
        {
            "　　風向、天気はカーソルキーで選んで［ＴＡＢ］",
            "　　風力、気圧、気温は数値を入力して［ＴＡＢ］",
        },
        {
            "入力してある行で「データの入力」をクリックすると変更されます。",
            "データがないときにはマウスで地名を選んでとばして下さい。",
        });
    prompts.messageBox(text, platform::ui::Buttons::Ok, sjis(" 「各地の天気」の説明 "));
}

Tenki_Nyuuryoku::Tenki_Nyuuryoku(ProgramState& state, platform::ui::EventLoop& loop,
                                 platform::dialogs::Prompts& prompts)
    : m_impl(std::make_unique<Impl>(state, loop, prompts))
{
}

Tenki_Nyuuryoku::~Tenki_Nyuuryoku() = default;

platform::ui::Form& Tenki_Nyuuryoku::form()
{
    return m_impl->form;
}

} // namespace nimro10
