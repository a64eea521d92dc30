#pragma once
// The writing step run in this process, into a throwaway checkout's model directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/write_models.hpp"
#include "support/checkout.hpp"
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

// writeModels in this process, with the checkout's command directory as the executable's.
class WriteModels : public ::testing::Test {
  protected:
    std::string dir(const std::string& rel = "") const {
        return checkout_.commandDir() + "/" + rel;
    }
    std::vector<std::string> tree(const std::string& rel) const { return e2e::listTree(dir(rel)); }
    tool::Outcome write(const std::string& projectName, const model::Catalogue& catalogue) const {
        return model::writeModels(checkout_.commandDir(), projectName, catalogue, seams_);
    }
    e2e::Checkout checkout_;
    const tool::WriteSeams seams_ = tool::SystemWriteSeams(".create_project-");
};

}  // namespace support
