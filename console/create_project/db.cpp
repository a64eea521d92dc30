#include "console/create_project/db.hpp"

#include <map>

namespace sqldb {
namespace {

// Function-local so that registrations from other translation units' start-up code find
// it constructed whatever the order of static initialisation.
std::map<std::string, Driver, std::less<>>& drivers() {
    static std::map<std::string, Driver, std::less<>> registry;
    return registry;
}

}  // namespace

bool Register(std::string name, Driver driver) {
    drivers()[std::move(name)] = std::move(driver);
    return true;
}

std::unique_ptr<Handle> Open(std::string_view driverName, std::string_view dsn) {
    auto it = drivers().find(driverName);
    if (it == drivers().end() || !it->second) {
        return nullptr;
    }
    return it->second(dsn);
}

ScopedDriver::ScopedDriver(std::string name, Driver driver) : name_(std::move(name)) {
    auto it = drivers().find(name_);
    if (it != drivers().end()) {
        previous_ = it->second;
    }
    drivers()[name_] = std::move(driver);
}

ScopedDriver::~ScopedDriver() {
    if (previous_) {
        drivers()[name_] = std::move(*previous_);
    } else {
        drivers().erase(name_);
    }
}

}  // namespace sqldb
