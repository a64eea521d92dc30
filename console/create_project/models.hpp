#pragma once
// The model files: one Go struct per table.
#include <string>
#include <string_view>
#include <vector>

#include "console/create_project/catalogue.hpp"

// The whole text of one model file.
std::string renderModel(std::string_view tableName, const std::vector<col>& columns);

// Writes one model file per catalogue entry into the model directory.
void generateModels(const std::string& projectName, const std::string& table,
                    const Catalogue& list);
