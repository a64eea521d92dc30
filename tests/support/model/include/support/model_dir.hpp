#pragma once
// The writing step run in this process, into a throwaway checkout's model directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/renderer.hpp"
#include "model/type_name.hpp"
#include "model/write_models.hpp"
#include "support/file_helpers.hpp"
#include "support/scratch_dir.hpp"
#include "tool/write_seams.hpp"

namespace support {

// A catalogue of the tables in order, each with the one column "id int".
inline model::Catalogue oneColumnTables(const std::vector<std::string>& tables) {
    model::Catalogue catalogue;
    for (const std::string& table : tables) {
        catalogue.push_back({table, {{"id", "int", ""}}});
    }
    return catalogue;
}

// The texts of a run's failures, in their order.
inline std::vector<std::string> failureLines(const tool::Outcome& outcome) {
    std::vector<std::string> lines;
    for (const tool::Error& failure : outcome.failures) {
        lines.push_back(failure.text);
    }
    return lines;
}

// A table, the file its model gets, and the type it declares where the case names one.
struct NamedFile {
    const char* table;
    const char* file;
    const char* type = nullptr;
};

// writeModels in this process, into a scratch directory standing for the executable's: the
// model directory is its models/, or that of the project directory in it that a name gives.
class WriteModels : public ::testing::Test {
  protected:
    std::string dir(const std::string& rel = "") const { return scratch_.path() + "/" + rel; }
    std::vector<std::string> tree(const std::string& rel) const { return listTree(dir(rel)); }
    tool::Outcome write(const std::string& projectName, const model::Catalogue& catalogue) const {
        return model::writeModels(
            (projectName.empty() ? scratch_.path() : dir(projectName)) + "/models",
            projectName.empty() ? model::MissingDir::Make : model::MissingDir::Leave, catalogue,
            seams_);
    }
    // Writes one model per table: exactly these files, each holding its table's model.
    void expectFiles(const std::vector<NamedFile>& cases) const {
        model::Catalogue catalogue;
        std::vector<std::string> files;
        for (const NamedFile& c : cases) {
            catalogue.push_back({c.table, {{"id", "int", ""}}});
            files.emplace_back(c.file);
        }
        EXPECT_EQ(failureLines(write("", catalogue)), std::vector<std::string>{});
        std::sort(files.begin(), files.end());
        EXPECT_EQ(tree("models"), files);
        for (const NamedFile& c : cases) {
            if (c.type != nullptr) {
                EXPECT_EQ(model::modelTypeName(c.table), c.type) << c.table;
            }
            EXPECT_EQ(readFile(dir("models/") + c.file),
                      model::renderModel(c.table, {{"id", "int", ""}}))
                << c.table;
        }
    }

    const ScratchDir scratch_{"cp-models"};
    const tool::WriteSeams seams_ = tool::SystemWriteSeams(".create_project-");
};

}  // namespace support
