// The main window's commands as data: command numbers, the menu bar and the toolbar with its
// descriptions. The numbers are the commands' identities; the Qt frame builds its menu and
// toolbar from these tables and routes every click by number.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tarv {

namespace cmd {
inline constexpr int kChooseEmployer = 32785;
inline constexpr int kExportD1 = 32786;
inline constexpr int kExportD3 = 32799;
inline constexpr int kExportD6 = 32794;
inline constexpr int kCheckD1 = 32789;
inline constexpr int kCheckD3 = 32790;
inline constexpr int kCheckD6 = 32802;
inline constexpr int kExit = 57665;
inline constexpr int kInputD1 = 32773;
inline constexpr int kListD1 = 32787;
inline constexpr int kImportD1 = 32796;
inline constexpr int kInputD3 = 32791;
inline constexpr int kListD3 = 32800;
inline constexpr int kImportD3 = 32797;
inline constexpr int kInputD6 = 32792;
inline constexpr int kListD6 = 32795;
inline constexpr int kFundPayments = 32801;
inline constexpr int kArt73 = 32803;
inline constexpr int kCheck731 = 32804;
inline constexpr int kCheck736 = 32805;
inline constexpr int kArt47 = 32806;
inline constexpr int kCheck47 = 32807;
inline constexpr int kHelpTopics = 57667;
inline constexpr int kHelp = 57670;  // the F1 key
inline constexpr int kContextHelp = 57669;
inline constexpr int kAbout = 57664;

// Toolbar twins: they behave exactly like the menu command they stand for.
inline constexpr int kChooseEmployerButton = 32778;
inline constexpr int kExportD1Button = 32780;
inline constexpr int kExportD6Button = 32793;
}  // namespace cmd

// The command a toolbar twin stands for; every other command is its own.
int CanonicalCommand(int command);

// The menu and toolbar text of a command whose screen is not built yet.
inline constexpr const char* kPendingStatusText = "Предстои";

// One menu entry; an entry with an empty text is a separator (command 0).
struct MenuItem {
  std::string text;
  int command = 0;
  bool IsSeparator() const { return text.empty(); }
};

struct MenuPopup {
  std::string title;
  std::vector<MenuItem> items;
};

// The menu bar, left to right.
const std::vector<MenuPopup>& MainMenu();

// One toolbar slot; command 0 is a separator. The description is both the tooltip and the
// status-bar text while the pointer is over the slot.
struct ToolbarSlot {
  int command = 0;
  std::string description;
  bool IsSeparator() const { return command == 0; }
};

inline constexpr size_t kToolbarSlots = 18;
const std::array<ToolbarSlot, kToolbarSlots>& MainToolbar();

}  // namespace tarv
