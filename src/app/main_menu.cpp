/*
 * Holds the main window's command tables and folds toolbar twins onto their menu commands.
 * MainMenu and MainToolbar each build a function-local static table on the first call and return a
 * reference to it, so every caller shares the same objects for the run. Code that decides about
 * commands, such as CommandStates::Enabled, passes numbers through CanonicalCommand so that a twin
 * button behaves like its menu entry.
 */
#include "app/main_menu.h"

namespace tarv {

// For example kExportD1Button (32780) maps to kExportD1 (32786), while kExportD3 has no twin and
// returns itself.
int CanonicalCommand(int command) {
  switch (command) {
    case cmd::kChooseEmployerButton:
      return cmd::kChooseEmployer;
    case cmd::kExportD1Button:
      return cmd::kExportD1;
    case cmd::kExportD6Button:
      return cmd::kExportD6;
    default:
      return command;
  }
}

const std::vector<MenuPopup>& MainMenu() {
  // Each empty {} entry has empty text and command 0, which IsSeparator treats as a separator
  // line.
  static const std::vector<MenuPopup> menu = {
      {"Файл",
       {{"Избор на Осигурител", cmd::kChooseEmployer},
        {"Създаване на текстов файл за ГЪФ Обр.1", cmd::kExportD1},
        {"Създаване на текстов файл за ГЪФ Обр.3", cmd::kExportD3},
        {"Създаване на текстов файл за ГЪФ Обр.6", cmd::kExportD6},
        {},
        {"Четене от файл Обр.1", cmd::kCheckD1},
        {"Четене от файл Обр.3", cmd::kCheckD3},
        {"Четене от файл Обр.6", cmd::kCheckD6},
        {},
        {"Изход", cmd::kExit}}},
      {"Образец 1",
       {{"Нови декларации Обр.1", cmd::kInputD1},
        {"Въведени Декларации Обр.1", cmd::kListD1},
        {"Импорт на декларации Обр.1", cmd::kImportD1}}},
      {"Образец 3",
       {{"Нови декларации Обр.3", cmd::kInputD3},
        {"Въведени Декларации Обр.3", cmd::kListD3},
        {"Импорт на декларации Обр.3", cmd::kImportD3}}},
      {"Образец 6",
       {{"Нови декларации Обр.6", cmd::kInputD6}, {"Въведени Декларации Обр.6", cmd::kListD6}, {}}},
      {"Осигурителни каси", {{"Файл за плащания от ОК", cmd::kFundPayments}}},
      {"Член 73",
       {{"СПРАВКИ ПО ЧЛ. 73 ОТ ЗДДФЛ", cmd::kArt73},
        {"Проверка на справки по Чл.73, Ал.1", cmd::kCheck731},
        {"Проверка на справки по Чл.73, Ал.6", cmd::kCheck736}}},
      {"Член 47е",
       {{"СПРАВКИ ПО ЧЛ. 47е ОТ ЗХ", cmd::kArt47},
        {"Проверка на справки по ЧЛ. 47е ОТ ЗХ", cmd::kCheck47}}},
      {"Помощ", {{"&Теми на помощта", cmd::kHelpTopics}, {}, {"За програмата", cmd::kAbout}}},
  };
  return menu;
}

const std::array<ToolbarSlot, kToolbarSlots>& MainToolbar() {
  // The outer braces initialise the std::array and the inner ones its element array. Exactly 18
  // initialisers fill kToolbarSlots; fewer would leave value-initialised slots with command 0,
  // shown as separators, and more would not compile. The choose-employer and form 1 and form 6
  // export buttons use the twin numbers, while form 3 export uses kExportD3 directly.
  static const std::array<ToolbarSlot, kToolbarSlots> slots = {{
      {cmd::kChooseEmployerButton, "Избор на Осигурител"},
      {},
      {cmd::kInputD1, "Нови декларации Обр.1"},
      {cmd::kExportD1Button, "Създаване на текстов файл за ГЪФ Обр.1"},
      {cmd::kListD1, "Въведени декларации Обр.1"},
      {},
      {cmd::kCheckD1, "Четене от файл Обр.1"},
      {},
      {cmd::kInputD3, "Нови декларации Обр.3"},
      {cmd::kExportD3, "Създаване на текстов файл за ГЪФ Обр.3"},
      {cmd::kListD3, "Въведени декларации Обр.3"},
      {},
      {cmd::kInputD6, "Нови декларации Обр.6"},
      {cmd::kExportD6Button, "Създаване на текстов файл за ГЪФ Обр.6"},
      {cmd::kListD6, "Въведени декларации Обр.6"},
      {},
      {cmd::kAbout, "За програмата"},
      {cmd::kContextHelp, "Помощ"},
  }};
  return slots;
}

}  // namespace tarv
