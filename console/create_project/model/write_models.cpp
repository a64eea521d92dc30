#include "model/write_models.hpp"

#include <algorithm>
#include <iterator>

#include "golang/go_tokens.hpp"
#include "golang/gofmt_layout.hpp"
#include "model/file_names.hpp"
#include "model/namesakes.hpp"
#include "model/renderer.hpp"
#include "tool/create_dir.hpp"
#include "tool/dir_entries.hpp"
#include "tool/path.hpp"
#include "tool/write_file.hpp"

namespace model {

tool::Outcome writeModels(
    const std::string& modelDir, MissingDir missing, const Catalogue& catalogue,
    const tool::WriteSeams& seams,
    const std::function<void(std::size_t done, std::size_t total)>& progress) {
    tool::Outcome outcome;
    // With a "/" after it, ready for the files' names.
    const std::string dir = modelDir + "/";
    if (missing == MissingDir::Make && !tool::Exists(dir)) {
        if (auto made = tool::CreateDir(dir); !made) {
            outcome.failures.push_back(made.error());
        }
    }
    // A directory that cannot be read is not looked into; writing into it fails on its own.
    Refusals refusals = refusedModels(catalogue, [&](const tool::EntryVisitor& visit) {
        return tool::ForEachEntryName(dir, visit).has_value();
    });
    outcome.failures.insert(outcome.failures.end(), std::make_move_iterator(refusals.lines.begin()),
                            std::make_move_iterator(refusals.lines.end()));
    ModelRenderer renderer;
    // A model that gofmt or an editor reformatted says what the new text says: it stays.
    const tool::Equivalence sameGoSource = golang::sameGoTokens;
    // A model that the team keeps in gofmt's layout is replaced by one in that layout, so
    // that a changed column changes its lines alone and `gofmt -l` stays quiet; every other
    // file gets the fixed layout.
    const tool::Relayout likeHeldModel = [](std::string_view held,
                                            std::string_view data) -> std::optional<std::string> {
        if (!golang::inGofmtLayout(held)) {
            return std::nullopt;
        }
        return golang::gofmtLayout(data);
    };
    Table table;
    const auto toWrite = static_cast<std::size_t>(
        std::count(refusals.refused.begin(), refusals.refused.end(), false));
    std::size_t filesWritten = 0;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (refusals.refused[i]) {
            continue;
        }
        catalogue.unpack(i, table);
        auto written = tool::WriteFile(dir + modelFileStem(table.name) + ".go",
                                       renderer.render(table.name, table.columns), seams,
                                       sameGoSource, likeHeldModel);
        if (!written) {
            outcome.fatal = written.error();
            return outcome;
        }
        if (progress) {
            progress(++filesWritten, toWrite);
        }
    }
    return outcome;
}

}  // namespace model
