// Command gen reads the generated model files of the models package and writes what the
// judge needs to look at them with reflect: a registry from file name to struct type. It
// declares nothing else: the model files must compile and vet as they stand.
package main

import (
	"fmt"
	"go/ast"
	"go/parser"
	"go/token"
	"os"
	"path/filepath"
	"sort"
	"strconv"
	"strings"
)

func main() {
	if len(os.Args) != 2 {
		fmt.Fprintln(os.Stderr, "usage: gen <models directory>")
		os.Exit(2)
	}
	dir := os.Args[1]
	entries, err := os.ReadDir(dir)
	if err != nil {
		fail(err)
	}
	registry := map[string]string{}
	fset := token.NewFileSet()
	for _, entry := range entries {
		name := entry.Name()
		if !strings.HasSuffix(name, ".go") || strings.HasPrefix(name, "zz_judge") ||
			strings.HasSuffix(name, "_test.go") {
			continue
		}
		file, err := parser.ParseFile(fset, filepath.Join(dir, name), nil, parser.AllErrors)
		if err != nil {
			fail(fmt.Errorf("model file %q does not parse: %v", name, err))
		}
		var types []string
		ast.Inspect(file, func(n ast.Node) bool {
			typeSpec, ok := n.(*ast.TypeSpec)
			if !ok {
				return true
			}
			types = append(types, typeSpec.Name.Name)
			return false
		})
		if len(types) != 1 {
			fail(fmt.Errorf("model file %q declares %d types, want 1", name, len(types)))
		}
		registry[name] = types[0]
	}

	var out strings.Builder
	out.WriteString("package models\n\nimport \"reflect\"\n\nvar judgeRegistry = map[string]reflect.Type{\n")
	for _, file := range sortedKeys(registry) {
		fmt.Fprintf(&out, "\t%s: reflect.TypeOf(%s{}),\n", strconv.Quote(file), registry[file])
	}
	out.WriteString("}\n")
	write(filepath.Join(dir, "zz_judge_registry_test.go"), out.String())
}

func sortedKeys[V any](m map[string]V) []string {
	keys := make([]string, 0, len(m))
	for k := range m {
		keys = append(keys, k)
	}
	sort.Strings(keys)
	return keys
}

func write(path, text string) {
	if err := os.WriteFile(path, []byte(text), 0o644); err != nil {
		fail(err)
	}
}

func fail(err error) {
	fmt.Fprintln(os.Stderr, "gen:", err)
	os.Exit(1)
}
