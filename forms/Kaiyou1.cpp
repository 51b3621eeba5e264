#include "forms/Kaiyou1.h"

#include "data/builtin_tables.h"
#include "data/row_texts.h"
#include "forms/entry_rows.h"
#include "forms/form_pieces.h"
#include "platform/text/Sjis.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"

namespace nimro10 {

using platform::sjis;
using platform::ui::ComboBox;
using platform::ui::CommandButton;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::TextBox;

struct Kaiyou1::Impl {
    Impl(ProgramState& s, platform::ui::EventLoop& loop, platform::dialogs::Prompts& p)
        : state(s), prompts(p),
          form(loop, "Kaiyou1", sjis("船舶からの報告データの入力"), EntryFormBounds),
          kansokubi(form.add<TextBox>("kansokubi", Rect{0, 0, 3, 25}, "", 8)),
          Tugi(form.add<CommandButton>("Tugi", Rect{0, 38, 3, 15}, sjis("データ入力"), 6)),
          cmdDelete(form.add<CommandButton>("cmdDelete", Rect{0, 53, 3, 8}, sjis("削除"), 15)),
          Setumei(form.add<CommandButton>("Setumei", Rect{0, 61, 3, 9}, sjis("説明"), 10)),
          Modoru(form.add<CommandButton>("Modoru", Rect{0, 70, 3, 8}, sjis("もどる"), 11)),
          KansokuData(form.add<ComboBox>("KansokuData", Rect{3, 0, 19, 33}, 12)),
          Label1(form.add<Label>("Label1", Rect{3, 33, 1, 5}, sjis("北緯"))),
          Hokui(addNumericField(form, "Hokui", Rect{4, 33, 3, 5}, 0, Rect{7, 34, 14, 3}, 13,
                                LatitudeField, s.WorkText)),
          Label2(form.add<Label>("Label2", Rect{3, 39, 1, 5}, sjis("東経"))),
          Toukei(addNumericField(form, "Toukei", Rect{4, 38, 3, 6}, 1, Rect{7, 39, 14, 3}, 14,
                                 LongitudeField, s.WorkText)),
          Huukou(form.add<ComboBox>("Huukou", Rect{3, 44, 19, 11}, 2)),
          Label3(form.add<Label>("Label3", Rect{3, 55, 1, 5}, sjis("風力"))),
          Huuryoku(addNumericField(form, "Huuryoku", Rect{4, 55, 3, 5}, 3, Rect{7, 56, 14, 3}, 9,
                                   WindForceField, s.WorkText)),
          Tenki(form.add<ComboBox>("Tenki", Rect{3, 60, 19, 10}, 4)),
          Kiatu(addNumericField(form, "Kiatu", Rect{4, 70, 3, 7}, 5, Rect{7, 72, 14, 3}, 7,
                                PressureField, s.WorkText)),
          Label4(form.add<Label>("Label4", Rect{3, 72, 1, 5}, sjis("気圧")))
    {
        bindRowList(KansokuData, state.shipList);
        form.onLoad = [this] { Form_Load(); };
        Tugi.onClick = [this] { Tugi_Click(); };
        cmdDelete.onClick = [this] { deleteShipRow(state); };
        Setumei.onClick = [this] { Setumei_Click(); };
        Modoru.onClick = [this] { Modoru_Click(); };
    }

    void Form_Load();
    void Tugi_Click();
    void Setumei_Click();
    void Modoru_Click();

    ProgramState& state;
    platform::dialogs::Prompts& prompts;
    platform::ui::Form form;
    TextBox& kansokubi;
    CommandButton& Tugi;
    CommandButton& cmdDelete;
    CommandButton& Setumei;
    CommandButton& Modoru;
    ComboBox& KansokuData;
    Label& Label1;
    NumericField Hokui;
    Label& Label2;
    NumericField Toukei;
    ComboBox& Huukou;
    Label& Label3;
    NumericField Huuryoku;
    ComboBox& Tenki;
    NumericField Kiatu;
    Label& Label4;
};

void Kaiyou1::Impl::Form_Load()
{
    fillCombo(Huukou, directionNames(), 7);
    showDefault(Huuryoku, 0);
    fillCombo(Tenki, weatherNames(), 0);
    showDefault(Kiatu, 1013);
    showDefault(Hokui, 34);
    showDefault(Toukei, 135);
    refillRowList(KansokuData, state, state.SenpakuSuu, shipListLine);
}

void Kaiyou1::Impl::Tugi_Click()
{
    ShipFields fields;
    fields.latitude = Hokui.box.text();
    fields.longitude = Toukei.box.text();
    fields.direction = Huukou.selectedIndex();
    fields.directionText = Huukou.text();
    fields.force = Huuryoku.box.text();
    fields.weather = Tenki.selectedIndex();
    fields.weatherText = Tenki.text();
    fields.pressure = Kiatu.box.text();
    cautionOnRefusal(prompts, enterShipRow(state, fields));
}

void Kaiyou1::Impl::Setumei_Click()
{
    const std::string text = entryHelpText(
        {
            "　　北緯、東経、気圧は数値を入力して［ＴＡＢ］",
            "　　風向、天気はカーソルキーで選んで［ＴＡＢ］",
        },
        {
            "「削除」で現在カーソルがある行が消えます。",
            "入力してある行で「データの入力」をクリックすると変更されます。",
            "最後の行のデータは変更できません。削除して入力してください。",
        });
    prompts.messageBox(text, platform::ui::Buttons::Ok,
                       sjis(" 「船舶、海洋ブイからの報告」の説明 "));
}

void Kaiyou1::Impl::Modoru_Click()
{
    state.SenpakuSuu = static_cast<INTEGER>(state.shipList.count());
    form.hide();
}

Kaiyou1::Kaiyou1(ProgramState& state, platform::ui::EventLoop& loop,
                 platform::dialogs::Prompts& prompts)
    : m_impl(std::make_unique<Impl>(state, loop, prompts))
{
}

Kaiyou1::~Kaiyou1() = default;

platform::ui::Form& Kaiyou1::form()
{
    return m_impl->form;
}

} // namespace nimro10
