#include "model/write_models.hpp"

#include <iterator>

#include "model/file_names.hpp"
#include "model/namesakes.hpp"
#include "model/renderer.hpp"
#include "tool/files.hpp"

namespace model {

tool::Outcome writeModels(const std::string& executableDir, const std::string& projectName,
                          const Catalogue& catalogue, const tool::WriteSeams& seams) {
    tool::Outcome outcome;
    std::string modelDir = executableDir + "/";
    if (!projectName.empty()) {
        modelDir += projectName + "/models/";
    } else {
        modelDir += "models/";
        if (!tool::Exists(modelDir)) {
            if (auto made = tool::CreateDir(modelDir); !made) {
                outcome.failures.push_back(made.error());
            }
        }
    }
    // A directory that cannot be read is not looked into; writing into it fails on its own.
    Refusals refusals = refusedModels(catalogue, [&](const tool::EntryVisitor& visit) {
        return tool::ForEachEntryName(modelDir, visit).has_value();
    });
    outcome.failures.insert(outcome.failures.end(), std::make_move_iterator(refusals.lines.begin()),
                            std::make_move_iterator(refusals.lines.end()));
    ModelRenderer renderer;
    Table table;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (refusals.refused[i]) {
            continue;
        }
        catalogue.unpack(i, table);
        auto written = tool::WriteFile(modelDir + modelFileStem(table.name) + ".go",
                                       renderer.render(table.name, table.columns), seams);
        if (!written) {
            outcome.fatal = written.error();
            return outcome;
        }
    }
    return outcome;
}

}  // namespace model
