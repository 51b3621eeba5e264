#include "forms/Gyogyou.h"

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

struct Gyogyou::Impl {
    Impl(ProgramState& s, platform::ui::EventLoop& loop, platform::dialogs::Prompts& p)
        : state(s), prompts(p),
          form(loop, "Gyogyou", sjis("漁業気象データの入力"), EntryFormBounds),
          kansokubi(form.add<TextBox>("kansokubi", Rect{0, 0, 3, 23}, "", 6)),
          Tugi(form.add<CommandButton>("Tugi", Rect{0, 37, 3, 15}, sjis("データ入力"), 4)),
          cmdDelete(form.add<CommandButton>("cmdDelete", Rect{0, 52, 3, 8}, sjis("削除"), 12)),
          Setumei(form.add<CommandButton>("Setumei", Rect{0, 60, 3, 9}, sjis("説明"), 7)),
          Modoru(form.add<CommandButton>("Modoru", Rect{0, 70, 3, 8}, sjis("もどる"), 8)),
          KansokuData(form.add<ComboBox>("KansokuData", Rect{3, 0, 19, 33}, 9)),
          Label1(form.add<Label>("Label1", Rect{3, 33, 1, 5}, sjis("北緯"))),
          Hokui(addNumericField(form, "Hokui", Rect{4, 33, 3, 5}, 0, Rect{7, 34, 14, 3}, 10,
                                LatitudeField, s.WorkText)),
          Label2(form.add<Label>("Label2", Rect{3, 39, 1, 4}, sjis("東経"))),
          Toukei(addNumericField(form, "Toukei", Rect{4, 38, 3, 6}, 1, Rect{7, 39, 14, 3}, 11,
                                 LongitudeField, s.WorkText)),
          Label3(form.add<Label>("Label3", Rect{3, 45, 1, 6}, sjis("気 圧"))),
          Kiatu(addNumericField(form, "Kiatu", Rect{4, 44, 3, 7}, 2, Rect{7, 46, 14, 3}, 5,
                                PressureField, s.WorkText)),
          Syurui(form.add<ComboBox>("Syurui", Rect{3, 52, 19, 14}, 3)),
          cmdTyuusin(
              form.add<CommandButton>("cmdTyuusin", Rect{4, 66, 3, 12}, sjis("中心から"), 16)),
          cmdSoko(form.add<CommandButton>("cmdSoko", Rect{7, 66, 3, 12}, sjis("そこから"), 17))
    {
        bindRowList(KansokuData, state.fisheryList);
        form.onLoad = [this] { Form_Load(); };
        Tugi.onClick = [this] { Tugi_Click(); };
        cmdDelete.onClick = [this] { deleteFisheryRow(state); };
        cmdTyuusin.onClick = [this] { marker(Marker::FromCentre); };
        cmdSoko.onClick = [this] { marker(Marker::FromThere); };
        Setumei.onClick = [this] { Setumei_Click(); };
        Modoru.onClick = [this] { Modoru_Click(); };
    }

    void Form_Load();
    void Tugi_Click();
    void marker(Marker kind);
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
    Label& Label3;
    NumericField Kiatu;
    ComboBox& Syurui;
    CommandButton& cmdTyuusin;
    CommandButton& cmdSoko;
};

void Gyogyou::Impl::Form_Load()
{
    fillCombo(Syurui, fisheryKindNames(), 0);
    showDefault(Kiatu, 1013);
    showDefault(Hokui, 34);
    showDefault(Toukei, 135);
    refillRowList(KansokuData, state, state.GyogyouSuu, fisheryListLine);
}

void Gyogyou::Impl::Tugi_Click()
{
    FisheryFields fields;
    fields.latitude = Hokui.box.text();
    fields.longitude = Toukei.box.text();
    fields.pressure = Kiatu.box.text();
    fields.kind = Syurui.selectedIndex();
    fields.kindText = Syurui.text();
    cautionOnRefusal(prompts, enterFisheryRow(state, fields));
}

void Gyogyou::Impl::marker(Marker kind)
{
    cautionOnRefusal(prompts, enterMarkerRow(state, kind));
}

void Gyogyou::Impl::Setumei_Click()
{
    const std::string text = entryHelpText(
        {
            "　　北緯、東経、気圧は数値を入力して［ＴＡＢ］",
            "　　高気圧や低気圧はカーソルキーで選んで［ＴＡＢ］",
        },
        {
            "「中心から」は低気圧から出る前線の入力に使います。",
            "「ここから」は前線がべつの前線に変化するときに使います。",
            "　　　　どちらもあとで前線のデータに変換されます。",
        });
    prompts.messageBox(text, platform::ui::Buttons::Ok, sjis("漁業気象の説明 "));
}

void Gyogyou::Impl::Modoru_Click()
{
    state.GyogyouSuu = static_cast<INTEGER>(state.fisheryList.count());
    form.hide();
}

Gyogyou::Gyogyou(ProgramState& state, platform::ui::EventLoop& loop,
                 platform::dialogs::Prompts& prompts)
    : m_impl(std::make_unique<Impl>(state, loop, prompts))
{
}

Gyogyou::~Gyogyou() = default;

platform::ui::Form& Gyogyou::form()
{
    return m_impl->form;
}

} // namespace nimro10
