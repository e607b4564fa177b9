// The protocol of a form 3 export: written by the export itself into its folder, then shown by
// the print screen "Печат", which for form 3 writes nothing of its own and has no report.
#pragma once

#include <cstddef>
#include <string>

#include "form3/d3_record.h"
#include "protocols/print_screen.h"
#include "registers/employer_record.h"
#include "store/database.h"

namespace tarv {

// Writes "PROT_<EIK>_D3_NN.rtf" (the first free NN) into `folder` for the declaration written
// by `current`: the employer's name, its identifier, the declaration's year and month and the
// number of checked rows. Returns its path, "" when it could not be written (nothing is said).
// Raises DbError.
std::string WriteD3Protocol(Database& db, const Employer& current, const std::string& folder,
                            const D3Declaration& declaration, size_t checked);

// The print job of a form 3 export: its folder, the protocol it wrote and the checked count.
PrintJob D3PrintJob(const Employer& current, const std::string& folder,
                    const std::string& protocol_path, size_t checked);

}  // namespace tarv
