// The EPC files of the bundled plant types, built into the library.
#pragma once

#include <string>
#include <vector>

// The EPC text of a bundled plant type and its description ("Deciduous
// broadleaf forest"); 1 for an unknown name. names() lists them.
int bundled_epc(const std::string& name, std::string* text, std::string* description);
std::vector<std::string> bundled_epc_names();
