#include "console/create_project/catalogue.hpp"

#include "internal/tool/Report.hpp"

std::vector<std::string> splitTableList(std::string_view table) {
    std::vector<std::string> names;
    for (;;) {
        const std::size_t comma = table.find(',');
        names.emplace_back(table.substr(0, comma));
        if (comma == std::string_view::npos) {
            return names;
        }
        table.remove_prefix(comma + 1);
    }
}

Catalogue link(const std::string&) {
    tool::fatal("link: not built yet");
}
