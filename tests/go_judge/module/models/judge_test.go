package models

// The judge: every generated model must have compiled (this test would not build
// otherwise), and for every table it must declare one exported field per column, in
// order, whose xorm tag read back through reflect carries the exact column name, whose
// json tag carries it in lower case, whose Go type is the one the type map gives, and
// whose line comment is the column comment on one line.
//
// The expected tables come from $JUDGE_EXPECTED, one line per column (or per table
// without columns): the table name, and then column name, data type and comment, each in
// hexadecimal, separated by tabs.

import (
	"bufio"
	"encoding/hex"
	"go/ast"
	"go/parser"
	"go/token"
	"os"
	"strings"
	"testing"
	"unicode"
	"unicode/utf8"
)

type column struct{ name, dataType, comment string }

type table struct {
	name    string
	columns []column
}

var goTypes = map[string]string{
	"int": "int", "integer": "int", "tinyint": "int", "smallint": "int",
	"mediumint": "int", "bigint": "int", "int unsigned": "int", "integer unsigned": "int",
	"tinyint unsigned": "int", "smallint unsigned": "int", "mediumint unsigned": "int",
	"bigint unsigned": "int", "bit": "int", "bool": "bool", "enum": "string",
	"set": "string", "varchar": "string", "char": "string", "tinytext": "string",
	"mediumtext": "string", "text": "string", "longtext": "string", "blob": "string",
	"smallblob": "string", "mediumblob": "string", "longblob": "string",
	"date": "time.Time", "datetime": "time.Time", "timestamp": "time.Time",
	"float": "float64", "double": "float64", "decimal": "float64", "binary": "string",
	"varbinary": "string",
}

func readExpected(t *testing.T) []table {
	path := os.Getenv("JUDGE_EXPECTED")
	if path == "" {
		t.Fatal("JUDGE_EXPECTED is not set")
	}
	f, err := os.Open(path)
	if err != nil {
		t.Fatal(err)
	}
	defer f.Close()
	var tables []table
	index := map[string]int{}
	scanner := bufio.NewScanner(f)
	for scanner.Scan() {
		var fields []string
		for _, h := range strings.Split(scanner.Text(), "\t") {
			b, err := hex.DecodeString(h)
			if err != nil {
				t.Fatalf("bad line %q: %v", scanner.Text(), err)
			}
			fields = append(fields, string(b))
		}
		i, ok := index[fields[0]]
		if !ok {
			i = len(tables)
			index[fields[0]] = i
			tables = append(tables, table{name: fields[0]})
		}
		if len(fields) == 4 {
			tables[i].columns = append(tables[i].columns, column{fields[1], fields[2], fields[3]})
		} else if len(fields) != 1 {
			t.Fatalf("bad line %q", scanner.Text())
		}
	}
	if err := scanner.Err(); err != nil {
		t.Fatal(err)
	}
	if len(tables) == 0 {
		t.Fatal("no tables expected: the expectation is empty")
	}
	return tables
}

// valid gives every byte that is not valid UTF-8 as U+FFFD, one for each byte.
func valid(s string) string {
	var b strings.Builder
	for i := 0; i < len(s); {
		r, size := utf8.DecodeRuneInString(s[i:])
		b.WriteRune(r)
		i += size
	}
	return b.String()
}

// camel is the file name stem: segments between "_", empty ones dropped, each with its
// first code point in upper case.
func camel(s string) string {
	var b strings.Builder
	for _, segment := range strings.Split(s, "_") {
		if segment == "" {
			continue
		}
		r, size := utf8.DecodeRuneInString(segment)
		b.WriteRune(unicode.ToUpper(r))
		b.WriteString(valid(segment[size:]))
	}
	return b.String()
}

func expectedComment(comment string) string {
	var b strings.Builder
	for _, r := range valid(comment) {
		switch r {
		case '\r', '\n':
			b.WriteByte(' ')
		case 0, 0xFEFF:
			b.WriteRune(utf8.RuneError)
		default:
			b.WriteRune(r)
		}
	}
	return "//" + b.String()
}

// lineComments gives the line comment of every field of the one struct in a file.
func lineComments(t *testing.T, file string) []string {
	parsed, err := parser.ParseFile(token.NewFileSet(), file, nil, parser.ParseComments)
	if err != nil {
		t.Fatal(err)
	}
	var comments []string
	ast.Inspect(parsed, func(n ast.Node) bool {
		if st, ok := n.(*ast.StructType); ok {
			for _, field := range st.Fields.List {
				if field.Comment == nil || len(field.Comment.List) != 1 {
					comments = append(comments, "<no single line comment>")
				} else {
					comments = append(comments, field.Comment.List[0].Text)
				}
			}
		}
		return true
	})
	return comments
}

func TestModelsCarryTheColumns(t *testing.T) {
	tables := readExpected(t)
	seen := map[string]bool{}
	for _, tab := range tables {
		file := camel(tab.name) + ".go"
		seen[file] = true
		typ, ok := judgeRegistry[file]
		if !ok {
			t.Errorf("table %q: no model file %q", tab.name, file)
			continue
		}
		if typ.NumField() != len(tab.columns) {
			t.Errorf("table %q: %d fields for %d columns", tab.name, typ.NumField(), len(tab.columns))
			continue
		}
		comments := lineComments(t, file)
		if len(comments) != len(tab.columns) {
			t.Errorf("table %q: %d field comments for %d columns", tab.name, len(comments), len(tab.columns))
			continue
		}
		for i, c := range tab.columns {
			f := typ.Field(i)
			where := tab.name + "." + c.name
			if !f.IsExported() {
				t.Errorf("%q: field %q is not exported", where, f.Name)
			}
			wantXorm := c.name + " " + strings.ToUpper(c.dataType)
			if strings.ToUpper(c.name) == "ID" {
				wantXorm += " pk autoincr"
			}
			if got := f.Tag.Get("xorm"); got != wantXorm {
				t.Errorf("%q: xorm tag %q, want %q", where, got, wantXorm)
			}
			if got, want := f.Tag.Get("json"), strings.ToLower(c.name); got != want {
				t.Errorf("%q: json tag %q, want %q", where, got, want)
			}
			if goType, mapped := goTypes[c.dataType]; mapped {
				if f.Anonymous || f.Type.String() != goType {
					t.Errorf("%q: field type %v (embedded %v), want %s", where, f.Type, f.Anonymous, goType)
				}
			} else if !f.Anonymous {
				t.Errorf("%q: type %q is outside the map, yet the field has the type %v", where, c.dataType, f.Type)
			}
			if want := expectedComment(c.comment); comments[i] != want {
				t.Errorf("%q: comment %q, want %q", where, comments[i], want)
			}
		}
	}
	for file := range judgeRegistry {
		if !seen[file] {
			t.Errorf("model file %q belongs to no expected table", file)
		}
	}
}
