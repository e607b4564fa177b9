/*
 * Runs "info": after the usual start-up, it prints the data and output folders and the stored
 * database version with two decimals, or "-" when none can be read. It also prints whether the
 * database is outdated, the current employer's EIK and the resource folder. Exit status is 1 only
 * when start-up refuses.
 */
#include "cli/info_command.h"

#include "app/carry_over.h"
#include "app/resources.h"
#include "app/tarv1_doc.h"
#include "cli/session.h"
#include "text/format.h"

namespace tarv {

CLI::App* InfoCommand::Register(CLI::App& app) {
  return app.add_subcommand("info",
                            "Стартира програмата и показва папките, версията на базата "
                            "и текущия осигурител");
}

int InfoCommand::Run(CliStreams& io) {
  CliSession session(io);
  if (!session.Start()) return 1;
  CTARV1Doc& doc = session.doc();
  const auto version = ReadDatabaseVersion(doc.db());
  io.out << "DATA: " << doc.DataFolder() << "\n"
         << "DOUT: " << doc.OutputFolder() << "\n"
         << "Версия на базата: " << (version ? FormatFixed(*version, 2) : std::string("-")) << "\n"
         << "Остаряла база: " << (session.app().DatabaseIsOutdated() ? "да" : "не") << "\n"
         << "Текущ осигурител: " << doc.CurrentEmployer().EIK << "\n"
         << "Файлове на програмата: " << ResourceFolder() << "\n";
  return 0;
}

}  // namespace tarv
