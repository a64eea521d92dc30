/*
 * Runs the settings and catalogue steps in sequence and flattens either outcome into one plain
 * struct. The loaded settings supply the endpoint, and the comma-separated list supplies the names
 * to look up. The fixture method calls the same function and spreads the result over its members
 * for later assertions.
 */
#include "support/catalogue_read.hpp"

#include <gtest/gtest.h>

#include <utility>

#include "create_project/dsn.hpp"
#include "create_project/settings.hpp"
#include "support/command_printers.hpp"
#include "tool/split.hpp"

namespace support {

CatalogueRead readCatalogueOf(const e2e::Checkout& checkout, sqldb::Client& client,
                              const std::string& tableList) {
    const tool::Expected<create_project::LoadedSettings> settings =
        create_project::loadSettings(checkout.root());
    if (!settings) {
        ADD_FAILURE() << "the settings: " << testing::PrintToString(settings.error());
        // The initialisers follow the field order of CatalogueRead: the fourth is reported, the
        // fifth cause, the sixth failed. Several neighbours share a type, so a swapped pair would
        // still compile.
        return {{}, {}, {}, settings.error().text, {}, true, {}, {}, {}};
    }
    tool::Expected<create_project::TablesRead> read = create_project::readCatalogue(
        client, create_project::serverAccessFor(settings->settings).endpoint,
        tool::SplitAtCommas(tableList));
    if (!read) {
        // Unlike a settings error, this one does not fail the test by itself; it is returned with
        // its cause, so a test can expect it.
        return {{}, {}, {}, read.error().text, read.error().cause, true, {}, {}, {}};
    }
    std::vector<std::string> unholdable;
    // Only the names are kept; the reason paired with each is dropped.
    for (const auto& [name, why] : read->unholdable) {
        unholdable.push_back(name);
    }
    std::vector<std::string> unjudged;
    for (const auto& [name, why] : read->unjudged) {
        unjudged.push_back(name);
    }
    return {std::move(read->found),
            std::move(read->unmatched),
            std::move(read->partlyReadable),
            "",
            "",
            false,
            std::move(read->tableNames),
            std::move(unholdable),
            std::move(unjudged)};
}

create_project::Catalogue CatalogueStepTest::readWith(sqldb::Client& client,
                                                      const std::string& tableList) {
    CatalogueRead read = readCatalogueOf(checkout_, client, tableList);
    // Every result member is overwritten on each call, so a second read in one test leaves nothing
    // of the first.
    failed_ = read.failed;
    reported_ = read.reported;
    cause_ = read.cause;
    unmatched_ = std::move(read.unmatched);
    partlyReadable_ = std::move(read.partlyReadable);
    tableNames_ = std::move(read.tableNames);
    unholdable_ = std::move(read.unholdable);
    unjudged_ = std::move(read.unjudged);
    // A member of a local object is not moved implicitly on return, hence the explicit move.
    return std::move(read.catalogue);
}

}  // namespace support
