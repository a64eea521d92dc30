#pragma once
// A model in gofmt's layout. A team that formats its Go on save and holds it to
// `gofmt -l` in CI keeps its models in that layout; a model that replaces one of them comes
// in the same layout, so that the change of a column is the change of its line alone.
#include <optional>
#include <string>
#include <string_view>

namespace golang {

// What Go 1.19's gofmt makes of a model in the renderer's fixed layout, byte for byte: a
// blank line after the package clause and after the import, the fields' names, types, tags
// and comments aligned in columns as go/printer's text/tabwriter aligns them (each column one
// space wider than its widest cell, widths counted in runes), white space at the end of a
// comment taken off, a line feed at the end. Nothing for a text that is no model of the
// renderer's, nor for a model with a comment that gofmt takes for a build constraint
// ("//go:build ...", "// +build ..."): gofmt would move that comment to the head of the
// file, where it would decide whether the model is built at all.
std::optional<std::string> gofmtLayout(std::string_view fixedModel);

// Whether the text is exactly what gofmt makes of a model of the renderer's in the fixed
// layout: read as such a model, laid out again by gofmtLayout, the same bytes, and Go source
// that Go's scanner reads. Any other text, a hand-edited model too, is no such model.
bool inGofmtLayout(std::string_view text);

}  // namespace golang
