/*
 * Adds the "47e" export subcommand and runs it: it picks the employer's newest Art. 47e statement
 * of the year and writes its XML file. Every refusal goes through the prompter with status 1; a
 * session that cannot start gives 2.
 */
#include "cli/export_47e.h"

#include "art47e/chl47_store.h"
#include "art47e/export_chl47.h"
#include "cli/bulgarian_cli.h"
#include "cli/session.h"
#include "text/format.h"

namespace tarv {

CLI::App* AddExport47e(CLI::App& export_command, Export47eOptions& options) {
  auto* sub = export_command.add_subcommand("47e", "Създава файла на справка по чл.47е");
  sub->add_option("--employer", options.employer, "ЕИК на организатора на хазартни игри")
      ->required()
      ->type_name("ЕИК");
  sub->add_option("--year", options.year, "Годината на справката")
      ->required()
      ->check(CLI::Validator(CheckStatementYear, ""))
      ->type_name("ГГГГ");
  sub->add_option("--out", options.out, "Файлът, който да се запише")->required()->type_name("ФАЙЛ");
  return sub;
}

int RunExport47e(CliStreams& io, const Export47eOptions& options) {
  CliSession session(io);
  if (!session.Start()) return kCliUsage;
  Database& db = session.doc().db();
  Prompter& prompter = session.prompter();
  auto refuse = [&](const std::string& text) {
    prompter.Error(text, "Член 47");
    return 1;
  };
  try {
    // The newest statement is taken as the one with the highest ID among the year's entries; -1
    // stays when the year has none.
    int64_t id = -1;
    for (const Chl47ListEntry& e : ListChl47(db, options.employer)) {
      if (e.YEAR_D == options.year && e.ID > id) id = e.ID;
    }
    if (id < 0) return refuse("Няма справка по чл.47е за " + options.year + " г.");
    const Chl47Write write = WriteChl47Xml(db, id, options.year, options.employer, options.out);
    if (!write.written) {
      // The writer's empty message stands for a missing employer.
      return refuse(write.message.empty() ? "Няма осигурител с ЕИК " + options.employer
                                          : write.message);
    }
  } catch (const DbError& e) {
    return refuse(e.ShownText());
  }
  // Printed only when the write succeeded, after the try block.
  io.out << "Файл: " << options.out << "\n";
  return 0;
}

}  // namespace tarv
