#pragma once
// Parameterised tests named and shown by their cases' names: a case is a struct whose
// member `name` says what it is.
//
//   using support::PrintTo;  // in the namespace that declares the case type
//   INSTANTIATE_TEST_SUITE_P(Steps, SomeTest, testing::ValuesIn(kCases), support::CaseName());
#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace support {

template <class Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string>;
};

// The suffix of each test's name: the case's name.
struct CaseName {
    template <NamedCase Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// How GoogleTest shows a case ("GetParam() = NoHandle"): by its name, not its bytes. The
// constraint makes it win over GoogleTest's own catch-all printer; a using-declaration in
// the case's namespace lets argument-dependent lookup find it.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace support
