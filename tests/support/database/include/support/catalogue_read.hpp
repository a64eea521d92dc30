#pragma once
// The database step as the run takes it, for tests of the catalogue reader with a client
// of their choice: the checkout's settings file read, then the catalogue of the names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create_project/catalogue.hpp"
#include "sqldb/db.hpp"
#include "support/checkout.hpp"
#include "support/settings_json.hpp"

namespace support {

struct CatalogueRead {
    create_project::Catalogue catalogue;      // the tables found; empty when the step failed
    std::vector<std::string> unmatched;       // the names without a table
    std::vector<std::string> partlyReadable;  // the tables read only in part
    std::string reported;                     // the failure line, "" when none
    std::string cause;                        // why, as the run shows it on standard error
    bool failed = false;
    std::vector<std::string> tableNames;  // the names held, read when a name matched none
    std::vector<std::string> unholdable;  // the names no table can have
    std::vector<std::string> unjudged;    // the tables whose check could not tell
};

// Reads the settings of the checkout as the run does (whatever stands at the settings
// path, or nothing), then the catalogue of the comma-separated names through client. A
// settings file that cannot be read fails the test.
CatalogueRead readCatalogueOf(const e2e::Checkout& checkout, sqldb::Client& client,
                              const std::string& tableList);

// The fixture of the catalogue tests, whatever client they use: a checkout of its own, its
// settings file, and what the last step reported.
class CatalogueStepTest : public testing::Test {
  protected:
    void writeSettings(const std::string& text) const { support::writeSettings(checkout_, text); }
    void writeSettings(const SettingsJson& settings) const { writeSettings(settings.text()); }
    std::string settingsPath() const { return support::settingsPath(checkout_); }

    // The step through client with whatever stands at the settings path (or nothing); keeps
    // what it reported in reported_, cause_, unmatched_, partlyReadable_, tableNames_,
    // unholdable_, unjudged_ and failed_.
    create_project::Catalogue readWith(sqldb::Client& client, const std::string& tableList);

    e2e::Checkout checkout_;
    std::string reported_;
    std::string cause_;
    std::vector<std::string> unmatched_;
    std::vector<std::string> partlyReadable_;
    std::vector<std::string> tableNames_;
    std::vector<std::string> unholdable_;
    std::vector<std::string> unjudged_;
    bool failed_ = false;
};

}  // namespace support
