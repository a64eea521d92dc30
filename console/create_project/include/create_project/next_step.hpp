#pragma once
// What the user can do about a failed connection: which member of the settings file to
// check, named as the file writes it, with the file's path.
#include <string>
#include <string_view>

#include "create_project/settings.hpp"
#include "sqldb/db.hpp"
#include "tool/expected.hpp"

namespace create_project {

// The next step for a database step that failed with failure (its error number, when it is
// the library's or the server's, tells the kind), given the settings read from
// settingsPath and the endpoint they formed; empty when the failure is none the settings
// can mend (a statement the server refused, rows cut short).
std::string nextStep(const tool::Error& failure, const Settings& settings,
                     std::string_view settingsPath,
                     const tool::Expected<sqldb::Endpoint>& endpoint);

}  // namespace create_project
