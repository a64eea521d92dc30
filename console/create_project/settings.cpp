#include "console/create_project/settings.hpp"

bool decodeSettings(std::string_view, Config&) {
    return false;
}
