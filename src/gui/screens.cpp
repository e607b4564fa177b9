/*
 * Fills the map from command number to the code that opens that command's screen. Each entry pairs
 * a number from app/main_menu.h with a factory. All entries but the employer chooser use
 * ModalScreen, which builds the dialog from the frame and runs it modally. The chooser has its own
 * factory, so one chooser object serves every opening.
 */
#include "gui/screens.h"

#include "app/main_menu.h"
#include "gui/form1/check_d1_dlg.h"
#include "gui/form1/declaration_list_dlg.h"
#include "gui/form1/export_dlg.h"
#include "gui/art73/check_chl731_dlg.h"
#include "gui/art73/check_chl736_dlg.h"
#include "gui/form1/import_d1_dlg.h"
#include "gui/form3/import_d3_dlg.h"
#include "gui/art73/chlen73_dlg.h"
#include "gui/art47e/check_chl47_dlg.h"
#include "gui/art47e/chlen47_dlg.h"
#include "gui/form1/input_data_dlg.h"
#include "gui/form3/add_tarv3_dlg.h"
#include "gui/form3/check_d3_dlg.h"
#include "gui/form3/export3_dlg.h"
#include "gui/form3/report3_dlg.h"
#include "gui/form6/add_tarv6_dlg.h"
#include "gui/form6/check_d6_dlg.h"
#include "gui/form6/export6_dlg.h"
#include "gui/form6/report6_dlg.h"
#include "gui/fundpay/payment_list_dlg.h"
#include "gui/main_frame.h"
#include "gui/registers/employer_dialogs.h"

namespace tarv::gui {

// One line per screen: {cmd::<command>, ModalScreen<<its dialog class>>()}, with the dialog's
// header included above. The toolbar twins need no line of their own.
ScreenRegistry BuiltScreens() {
  // The std::map is built from an initializer list, so if a command number appears twice only its
  // first entry is kept, silently. Each ModalScreen<D> compiles only if D can be built from a
  // CMainFrame&.
  return {
      {cmd::kChooseEmployer, EmployerChooserScreen()},
      {cmd::kInputD1, ModalScreen<CInputDataDlg>()},
      {cmd::kListD1, ModalScreen<CListD1Dlg>()},
      {cmd::kExportD1, ModalScreen<CExportDlg>()},
      {cmd::kCheckD1, ModalScreen<CheckD1Dialog>()},
      {cmd::kInputD6, ModalScreen<CAddTarv6Dlg>()},
      {cmd::kListD6, ModalScreen<CReport6Dlg>()},
      {cmd::kExportD6, ModalScreen<CExport6Dlg>()},
      {cmd::kCheckD6, ModalScreen<CheckD6Dialog>()},
      {cmd::kInputD3, ModalScreen<CAddTarv3Dlg>()},
      {cmd::kListD3, ModalScreen<CReport3Dlg>()},
      {cmd::kExportD3, ModalScreen<CExport3Dlg>()},
      {cmd::kCheckD3, ModalScreen<CheckD3Dialog>()},
      {cmd::kFundPayments, ModalScreen<CReportPaymentOKDlg>()},
      {cmd::kArt73, ModalScreen<CChlen73Dlg>()},
      {cmd::kArt47, ModalScreen<CChlen47Dlg>()},
      {cmd::kCheck47, ModalScreen<Check47Dialog>()},
      {cmd::kCheck731, ModalScreen<Check731Dialog>()},
      {cmd::kCheck736, ModalScreen<Check736Dialog>()},
      {cmd::kImportD1, ModalScreen<ImportD1Dialog>()},
      {cmd::kImportD3, ModalScreen<ImportD3Dialog>()},
  };
}

}  // namespace tarv::gui
