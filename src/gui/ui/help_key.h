// The help of a screen: F1 on it opens its own page of data/help, in the desktop's browser or,
// when none opens it, in the program's viewer.
#pragma once

class QWidget;

namespace tarv {
class Prompter;
}

namespace tarv::gui {

// The pages of the screens.
inline constexpr const char* kHelpEntrySheet = "form1_entry.html";
inline constexpr const char* kHelpDeclarationList = "form1_list.html";
inline constexpr const char* kHelpExport = "form1_export.html";
inline constexpr const char* kHelpFileCheck = "form1_check.html";
inline constexpr const char* kHelpRecap = "form1_recap.html";
inline constexpr const char* kHelpFileCheckD6 = "form6_check.html";

// Opens `page`; a missing page is reported with its path.
void ShowHelpPage(Prompter& prompter, const char* page);

// F1 anywhere in `screen` opens `page`. The prompter must outlive the screen.
void InstallHelpKey(QWidget* screen, Prompter& prompter, const char* page);

}  // namespace tarv::gui
