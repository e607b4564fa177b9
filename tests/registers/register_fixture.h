// A register database in a temporary folder, a scripted prompter and employer screens that the
// test fills in place of the user.
#pragma once

#include <functional>
#include <string>

#include "registers/activity_picker.h"
#include "registers/employer_form.h"
#include "store/database.h"
#include "support/test_support.h"

namespace tarv::test {

// Valid 9-digit EIKs (check digit right) and one with a wrong check digit.
inline constexpr const char* kEikA = "123456786";
inline constexpr const char* kEikB = "111111113";
inline constexpr const char* kEikC = "200000002";
inline constexpr const char* kEikD = "300000003";
inline constexpr const char* kEikWrongDigit = "123456789";

// What the user does with a screen: returns true when it closes the screen confirmed. By
// default every form and picker is cancelled.
struct FakeScreens : EmployerScreens {
  std::function<bool(CAddEmployer&)> form;
  std::function<bool(CAddPNID&)> picker;
  int forms_run = 0;
  int pickers_run = 0;

  bool RunEmployerForm(CAddEmployer& f) override {
    ++forms_run;
    return form ? form(f) : false;
  }
  bool RunActivityPicker(CAddPNID& p) override {
    ++pickers_run;
    return picker ? picker(p) : false;
  }
};

// Fills every field with acceptable values.
inline void FillValid(CAddEmployer& form, const std::string& eik) {
  if (!form.eik_read_only()) form.SetText(EmployerField::kEIK, eik);
  form.SetText(EmployerField::kName, "ФИРМА-1 ЕООД");
  form.SetText(EmployerField::kCity, "СОФИЯ");
  form.SetText(EmployerField::kPkod, "1000");
  form.SetText(EmployerField::kAddress, "УЛ. ВИТОША № 5/IV");
  form.SetText(EmployerField::kEmail, "office@firma.bg");
  form.SetText(EmployerField::kPhone, "029876543");
  form.SetText(EmployerField::kMobil, "0888123456");
}

struct RegisterDb {
  RegisterDb() { CreateSchemaDatabase(db, dir.File("VIDUZA.MDB")); }

  void AddEmployer(const std::string& eik, const std::string& name, const Variant& ok = Variant(),
                   bool last = false) {
    db.Execute("INSERT INTO EMPLOYER (EIK, NAME, OK, LAST) VALUES (?, ?, ?, ?)",
               {eik, name, ok, Variant::YesNo(last)});
  }
  int64_t Count(const std::string& sql, const Params& params = {}) {
    return db.Scalar(sql, params).AsInt();
  }
  std::string Text(const std::string& sql, const Params& params = {}) {
    return db.Scalar(sql, params).AsText();
  }

  TempDir dir;
  Database db;
  ScriptedPrompter prompter;
  FakeScreens screens;
};

}  // namespace tarv::test
