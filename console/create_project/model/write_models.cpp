#include "model/write_models.hpp"

#include <iterator>

#include "model/file_names.hpp"
#include "model/go_tokens.hpp"
#include "model/namesakes.hpp"
#include "model/renderer.hpp"
#include "tool/files.hpp"

namespace model {

tool::Outcome writeModels(const std::string& executableDir, const std::string& projectName,
                          const Catalogue& catalogue) {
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
    // A model that gofmt or an editor reformatted says what the new text says: it stays.
    const tool::Equivalence sameGoSource = sameGoTokens;
    Table table;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (refusals.refused[i]) {
            continue;
        }
        catalogue.unpack(i, table);
        auto written = tool::WriteFile(modelDir + modelFileStem(table.name) + ".go",
                                       renderer.render(table.name, table.columns), sameGoSource);
        if (!written) {
            outcome.fatal = written.error();
            return outcome;
        }
    }
    return outcome;
}

}  // namespace model
