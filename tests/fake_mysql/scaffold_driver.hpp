#pragma once
// TEMPORARY: a stand-in for the "mysql" driver until the real client lands, so that the
// fake server and its tests can be developed through the same sqldb calls.
#include <memory>

#include "console/create_project/db.hpp"
#include "console/create_project/settings.hpp"

namespace fake_mysql {
std::unique_ptr<sqldb::Handle> OpenScaffold(const Config& cfg);
}
