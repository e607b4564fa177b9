/*
 * Builds the form 3 export's protocol from the employer, the declaration's period and the checked
 * count, and the print job that carries the same folder, protocol path and count to the print
 * screen.
 */
#include "form3/d3_protocol.h"

#include "protocols/protocol.h"
#include "text/format.h"

namespace tarv {

std::string WriteD3Protocol(Database& db, const Employer& current, const std::string& folder,
                            const D3Declaration& declaration, size_t checked) {
  ProtocolValues v;
  v.employer_name = EmployerNameOf(db, current.EIK);
  v.identifier = current.EIK;
  v.year = static_cast<int>(ParseCDouble(declaration.YEAR));
  // A declaration covers one month, so the protocol's first and last month are the same.
  v.first_month = v.last_month = static_cast<int>(ParseCDouble(declaration.MONTH));
  v.checked_text = std::to_string(checked);
  return WriteProtocol(db, folder, PrintForm::kD3, v);
}

PrintJob D3PrintJob(const Employer& current, const std::string& folder,
                    const std::string& protocol_path, size_t checked) {
  PrintJob job;
  job.form = PrintForm::kD3;
  job.current = current;
  job.folder = folder;
  job.protocol_path = protocol_path;
  job.checked_text = std::to_string(checked);
  return job;
}

}  // namespace tarv
