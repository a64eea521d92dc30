#pragma once
// A function as a panic's trace names it: its qualified name alone, as Go's trace does
// (create_project::checkoutRoot), not the compiler's whole signature.
#include <cstddef>
#include <string_view>

namespace tool {

// The longest name kept; a longer one is cut there.
inline constexpr std::size_t kLongestFrameName = 256;

// The name in compilerName (what std::source_location gives, g++'s "tool::Expected<T>
// create_project::checkoutRoot(const std::string&) [with T = ...]") without its return
// type, storage class, parameter lists, qualifiers and template arguments, written into
// out. An operator keeps its symbol (ns::X::operator<, ns::X::operator bool), a lambda is
// named <lambda> after its enclosing function (ns::run::<lambda>). A bare name, which some
// compilers give, comes back as it is. Allocates nothing.
std::string_view FrameName(std::string_view compilerName, char (&out)[kLongestFrameName]);

}  // namespace tool
