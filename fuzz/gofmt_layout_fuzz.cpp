// The two layouts of a model, on arbitrary tables decoded as for the model target (pieces
// split at NUL: the table name, then three per column): gofmt's layout of the rendered
// model must give Go the same tokens as the fixed one, read back as a model in gofmt's
// layout, and come out of the layout again unchanged. Only a comment that may be a build
// constraint declines the layout. The input as a text of its own: whatever passes for a
// model in gofmt's layout is its own layout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "golang/go_tokens.hpp"
#include "golang/gofmt_layout.hpp"
#include "harness.hpp"
#include "model/renderer.hpp"
#include "model_columns.hpp"

namespace {

using namespace golang;
using namespace model;

using fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzz::splitPieces(data, size, fuzz::Quoting::Escape);
    const std::vector<Column> columns = fuzz::columnsOf(pieces);
    bool buildWord = false;
    for (const Column& c : columns) {
        buildWord = buildWord || c.comment.find("build") != std::string::npos;
    }
    const std::string fixed = renderModel(pieces[0], columns);
    const std::optional<std::string> layout = gofmtLayout(fixed);
    if (!layout) {
        require(buildWord, "the gofmt layout declined a model without a build constraint", fixed);
    } else {
        require(sameGoTokens(fixed, *layout), "the two layouts differ as Go", *layout);
        require(inGofmtLayout(*layout), "the gofmt layout is not read back as one", *layout);
        require(gofmtLayout(*layout) == layout, "the gofmt layout changes when laid out again",
                *layout);
        require(!inGofmtLayout(fixed), "the fixed layout passes for gofmt's", fixed);
    }
    const std::string_view text = fuzz::asText(data, size);
    if (inGofmtLayout(text)) {
        require(gofmtLayout(text) == text, "a model in gofmt's layout is not its own layout", text);
    }
    return 0;
}
