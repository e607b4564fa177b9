#include "cli/session.h"

#include "text/cp1251.h"

namespace tarv {

// Runs start-up with the settings explained on the terminal, then builds the document over the
// opened database. An outdated database only shows a message, and Start still returns true.
bool CliSession::Start() {
  StartupEnvironment env;
  env.converter_available = SystemConverterHasCp1251();
  env.explain_settings = true;
  if (!app_.Start(prompter_, env)) return false;
  doc_ = CTARV1Doc::Create(app_.db(), app_.Settings());
  if (!doc_) return false;
  if (app_.DatabaseIsOutdated()) prompter_.Error(kOutdatedMessage, kMainCaption);
  return true;
}

}  // namespace tarv
