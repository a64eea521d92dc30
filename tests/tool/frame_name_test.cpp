// A panic's frames name each function as Go's trace does: the qualified name alone.
#include <gtest/gtest.h>

#include <string>

#include "tool/frame_name.hpp"

namespace {

// Return types, template arguments, parameter lists, trailing qualifiers and the [with ...] clause
// go; scopes and operator names stay. So "std::vector<T> ns::X<T>::m(const T&) const [with T =
// int]" leaves "ns::X::m". In operator<, operator() and operator bool the name itself holds a
// character that elsewhere ends or separates a part, and ns::operators merely begins like the
// keyword.
TEST(FrameName, KeepsTheQualifiedNameAlone) {
    const struct {
        const char* compilerName;  // as g++ 12 gives it, unless said otherwise
        const char* name;
    } cases[] = {
        {"tool::Expected<std::__cxx11::basic_string<char> > create_project::checkoutRoot(const "
         "std::string&, tool::SourceLocation)",
         "create_project::checkoutRoot"},
        {"int main(int, char**)", "main"},
        {"void {anonymous}::panicOnTerminate()", "{anonymous}::panicOnTerminate"},
        {"void ns::{anonymous}::anon(int (*)(int))", "ns::{anonymous}::anon"},
        {"static int ns::S::sm()", "ns::S::sm"},
        {"U ns::tf(U) [with U = int]", "ns::tf"},
        {"std::vector<T> ns::X<T>::m(const T&) const [with T = int]", "ns::X::m"},
        {"ns::X<T>::X() [with T = int]", "ns::X::X"},
        {"ns::X<T>::~X() [with T = int]", "ns::X::~X"},
        {"bool ns::X<T>::operator<(const ns::X<T>&) const [with T = int]", "ns::X::operator<"},
        {"void ns::X<T>::operator()(int) [with T = int]", "ns::X::operator()"},
        {"ns::X<T>::operator bool() const [with T = int]", "ns::X::operator bool"},
        {"void* operator new(std::size_t)", "operator new"},
        {"const char* ns::C::text() const &&", "ns::C::text"},
        {"std::pair<int, int> ns::pairOf(std::map<int, int>&)", "ns::pairOf"},
        {"void ns::operators()", "ns::operators"},
        {"ns::withLambda(int)::<lambda(const std::string&)>", "ns::withLambda::<lambda>"},
        {"ns::withLambda(int)::<lambda()>", "ns::withLambda::<lambda>"},
        // clang's spelling of an unnamed namespace.
        {"void (anonymous namespace)::f(int)", "(anonymous namespace)::f"},
        // A bare name, as clang 14's __builtin_FUNCTION() gives it.
        {"checkoutRoot", "checkoutRoot"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char out[tool::kLongestFrameName];
        // The message gives the signature, since two rows expect the same name,
        // ns::withLambda::<lambda>.
        EXPECT_EQ(tool::FrameName(c.compilerName, out), c.name) << c.compilerName;
    }
}

TEST(FrameName, ALongNameIsCutAtTheBuffer) {
    // The 1000 letters must outnumber kLongestFrameName, or nothing would be cut.
    const std::string longName = "void " + std::string(1000, 'a') + "(int)";
    char out[tool::kLongestFrameName];
    // The expected name is as long as the buffer itself, with no character kept back for a
    // terminating null.
    EXPECT_EQ(tool::FrameName(longName, out), std::string(tool::kLongestFrameName, 'a'));
}

}  // namespace
