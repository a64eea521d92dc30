#include "console/create_project/models.hpp"

#include "internal/tool/Report.hpp"

std::string renderModel(std::string_view, const std::vector<col>&) {
    return {};
}
void generateModels(const std::string&, const std::string&, const Catalogue&) {
    tool::fatal("generateModels: not built yet");
}
