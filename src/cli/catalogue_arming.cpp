// The page "Вход [ОХРАНА]": arming mode, reactions and the touch-memory key list.
#include "cli/catalogue_pages.h"
#include "model/fields.h"
#include "model/value_lists.h"

namespace zt::cli::detail {
namespace {

// The captions of the radio buttons of the group " Режим входа ", by ArmingMode.
const ItemList& ArmingModeCaptions() {
  static const ItemList kCaptions = {
      "Смена режима ОХРАНА/НАБЛЮДЕНИЕ импульсом",
      "Активный уровень - ОХРАНА, неактивный - НАБЛЮДЕНИЕ",
      "Переход в режим ОХРАНА импульсом или TOUCH, переход в режим НАБЛЮДЕНИЕ - TOUCH",
      "Смена режима ОХРАНА/НАБЛЮДЕНИЕ - TOUCH",
  };
  return kCaptions;
}

}  // namespace

Page ArmingPage() {
  PageBuilder page(PageKind::kArming, 0, QStringLiteral("arming"));
  page.Add(QStringLiteral("Режим входа"), QStringLiteral("mode"), [](const ConfigImage& im) {
    return ItemValue(ArmingModeCaptions(), Arming(im).mode());
  });
  page.Add(QStringLiteral("Задержка взвода после поступления активного уровня, С"),
           QStringLiteral("delay_seconds"),
           [](const ConfigImage& im) { return NumberValue(Arming(im).delay_seconds(), 0, 240); });
  page.Add(QStringLiteral("Не переходить в режим ОХРАНА, если активен один из входов"),
           QStringLiteral("no_arm_if_input_active"),
           [](const ConfigImage& im) { return FlagValue(Arming(im).no_arm_if_input_active()); });
  for (int k = 1; k <= kOutputCount; ++k) {
    page.Add(QStringLiteral("При переходе в реж. ОХРАНА / ") + OutputRowLabel(k),
             QStringLiteral("on_arm.") + OutputRowKey(k), [k](const ConfigImage& im) {
               return ItemValue(ReactionItems(), Arming(im).arm_reaction(k));
             });
  }
  for (int k = 1; k <= kOutputCount; ++k) {
    page.Add(QStringLiteral("Переход в НАБЛЮДЕНИЕ / ") + OutputRowLabel(k),
             QStringLiteral("on_disarm.") + OutputRowKey(k), [k](const ConfigImage& im) {
               return ItemValue(ReactionItems(), Arming(im).disarm_reaction(k));
             });
  }
  page.Add(QStringLiteral("В сообщении передавать"), QStringLiteral("key_hint"),
           [](const ConfigImage& im) { return ItemValue(KeyHintItems(), Arming(im).key_hint()); });
  // The key list: row j of the grid under its column headers.
  for (int j = 1; j <= kKeyCount; ++j) {
    page.Add(QStringLiteral("№%1 / Код ключа TOUCH").arg(j),
             QStringLiteral("keys[%1].code").arg(j - 1), [j](const ConfigImage& im) {
               // An empty slot reads as blanks, which the grid shows as an empty cell.
               const std::string code = Key(im, j).code();
               return AsciiValue(code.find_first_not_of(' ') == std::string::npos ? "" : code);
             });
    page.Add(QStringLiteral("№%1 / Имя пользователя").arg(j),
             QStringLiteral("keys[%1].user_name").arg(j - 1),
             [j](const ConfigImage& im) { return TextValue(Key(im, j).user_name()); });
  }
  return page.Take();
}

}  // namespace zt::cli::detail
