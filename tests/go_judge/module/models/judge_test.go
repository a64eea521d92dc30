package models

// The judge: every generated model must have compiled and passed go vet with nothing
// declared beside it (this test would not build otherwise), and for every table it must
// declare one exported, named (never embedded) field per column, in order, whose xorm tag
// read the way both generations of xorm's tag reader read it names exactly that column,
// whose json key is its own (json.Marshal gives one key per column), whose Go type is the
// one the type map gives (string outside the map), and whose line comment is the column
// comment on one line.
//
// The expected tables come from $JUDGE_EXPECTED, one line per column (or per table
// without columns): the table name, and then column name, data type and comment, each in
// hexadecimal, separated by tabs.

import (
	"bufio"
	"encoding/hex"
	"encoding/json"
	"fmt"
	"go/ast"
	"go/parser"
	"go/token"
	"os"
	"reflect"
	"strconv"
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

// fileStem is the file name without ".go": the CamelCase name with every character that a
// module's file path may not hold as "_" (golang.org/x/mod's CheckFilePath: ASCII letters,
// digits, the blank and "!#$%&()+,-.=@[]^_{}~", beyond ASCII letters alone, which Go 1.19
// knows as Unicode 13 does), an "X" before a name Go skips or whose first character the go
// command refuses, and a "_" after a name Windows reserves. The judged tables never end in
// a system, architecture or test word; go_judge/file_names_test.cpp judges those names.
func fileStem(s string) string {
	stem := strings.Map(func(r rune) rune {
		if r < utf8.RuneSelf && (unicode.IsLetter(r) || unicode.IsDigit(r) ||
			strings.ContainsRune("!#$%&()+,-.=@[]^_{}~ ", r)) || r >= utf8.RuneSelf && unicode.IsLetter(r) {
			return r
		}
		return '_'
	}, camel(s))
	if stem == "" || !(stem[0] >= utf8.RuneSelf || unicode.IsLetter(rune(stem[0])) || unicode.IsDigit(rune(stem[0]))) {
		stem = "X" + stem
	}
	head, rest, dotted := strings.Cut(stem, ".")
	switch strings.ToUpper(head) {
	case "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
		"COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9":
		stem = head + "_"
		if dotted {
			stem += "." + rest
		}
	}
	return stem
}

// toUpper is the simple upper case of the command's Unicode tables (ICU, Unicode 15),
// newer than those of Go 1.19 (Unicode 13): it adds the case pairs of Unicode 14.
func toUpper(r rune) rune {
	switch {
	case r == 0x2C5F:
		return 0x2C2F
	case r == 0xA7C1, r == 0xA7D1, r == 0xA7D7, r == 0xA7D9:
		return r - 1
	case r >= 0x10597 && r <= 0x105BC && r != 0x105A2 && r != 0x105B2 && r != 0x105BA:
		return r - 0x27
	}
	return unicode.ToUpper(r)
}

// camel is the CamelCase name: segments between "_", empty ones dropped, each with its
// first code point in upper case.
func camel(s string) string {
	var b strings.Builder
	for _, segment := range strings.Split(s, "_") {
		if segment == "" {
			continue
		}
		r, size := utf8.DecodeRuneInString(segment)
		b.WriteRune(toUpper(r))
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
		file := fileStem(tab.name) + ".go"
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
		keys := expectedKeys(tab.columns)
		checkMarshal(t, tab.name, typ, keys)
		for i, c := range tab.columns {
			f := typ.Field(i)
			where := tab.name + "." + c.name
			if !f.IsExported() {
				t.Errorf("%q: field %q is not exported", where, f.Name)
			}
			checkXorm(t, where, f.Tag.Get("xorm"), c)
			if got, want := f.Tag.Get("json"), keys[i]; got != want && got != want+"," {
				t.Errorf("%q: json tag %q, want the key %q", where, got, want)
			}
			if f.Anonymous {
				t.Errorf("%q: field %q is embedded", where, f.Name)
			}
			goType, mapped := goTypes[c.dataType]
			if !mapped {
				goType = "string"
			}
			if f.Type.String() != goType {
				t.Errorf("%q: field type %v, want %s", where, f.Type, goType)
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

// The words xorm's tag readers treat as anything but a name: the keywords of their tag
// handlers and the names of their SQL type tables. Two generations of reader are in use:
// today's (xorm.io/xorm 1.1 and later) and the older one (github.com/go-xorm/xorm 0.7 and
// xorm.io/xorm 1.0), whose type table grew over its releases: the older reader is judged
// with its first table and with today's, so that a name must be quoted if any release
// knows it as a type and a type may stand before the name only if every release does.
var (
	xormKeywords = words("<- -> PK NULL NOT AUTOINCR DEFAULT CREATED UPDATED DELETED VERSION " +
		"UTC LOCAL NOTNULL INDEX UNIQUE CACHE NOCACHE COMMENT EXTENDS")
	xormOlderKeywords = words("<- -> PK NULL NOT AUTOINCR DEFAULT CREATED UPDATED DELETED " +
		"VERSION UTC LOCAL NOTNULL INDEX UNIQUE CACHE NOCACHE COMMENT JSON")
	xormOlderTypes = words("BIT TINYINT SMALLINT MEDIUMINT INT INTEGER BIGINT ENUM SET CHAR " +
		"VARCHAR NVARCHAR TINYTEXT TEXT CLOB MEDIUMTEXT LONGTEXT UUID DATE DATETIME TIME " +
		"TIMESTAMP TIMESTAMPZ DECIMAL NUMERIC REAL FLOAT DOUBLE BINARY VARBINARY TINYBLOB BLOB " +
		"MEDIUMBLOB LONGBLOB BYTEA BOOL SERIAL BIGSERIAL JSON JSONB")
	xormTypes = words("BIT TINYINT SMALLINT MEDIUMINT INT INTEGER BIGINT NUMBER INT8 ENUM SET " +
		"CHAR VARCHAR VARCHAR2 NCHAR NVARCHAR TINYTEXT TEXT NTEXT CLOB MEDIUMTEXT LONGTEXT UUID " +
		"UNIQUEIDENTIFIER SYSNAME DATE DATETIME SMALLDATETIME TIME TIMESTAMP TIMESTAMPZ YEAR " +
		"DECIMAL NUMERIC MONEY SMALLMONEY REAL FLOAT DOUBLE BINARY VARBINARY TINYBLOB BLOB " +
		"MEDIUMBLOB LONGBLOB BYTEA BOOL BOOLEAN SERIAL BIGSERIAL JSON JSONB XML ARRAY")
)

func words(list string) map[string]bool {
	set := map[string]bool{}
	for _, w := range strings.Fields(list) {
		set[w] = true
	}
	return set
}

// xormReading is what a reader takes from a tag value: the column name ("" when it would
// fall back to its name mapper), whether it leaves the field out (or, for the older one,
// takes it as an embedded struct), and the words it took as keywords or types.
type xormReading struct {
	name    string
	ignored bool
	special []string
}

// xormToken is one token of an xorm tag: the word looked up among the keywords and
// types, whether parameters in parentheses followed it, and the text taken as the name
// when it is neither (the word itself, unless set).
type xormToken struct {
	word      string
	hasParams bool
	asName    string
}

// xormTokens splits an xorm tag value as today's reader does: the value is trimmed at
// both ends, single quotes switch quoting on and off, "(" and ")" open and close a
// parameter list (also inside quotes, though only outside do they cut the word), and a
// blank ends a token only outside both. A comma outside both is an error.
func xormTokens(value string) ([]xormToken, error) {
	value = strings.TrimSpace(value)
	var tokens []xormToken
	quoted, inParams := false, false
	start := 0
	cur := xormToken{}
	for i, r := range value {
		switch r {
		case '\'':
			quoted = !quoted
		case ' ':
			if quoted || inParams {
				continue
			}
			if start < i {
				if cur.word == "" {
					cur.word = value[start:i]
				}
				tokens = append(tokens, cur)
				cur = xormToken{}
			}
			start = i + 1
		case ',':
			if !quoted && !inParams {
				return nil, fmt.Errorf("comma outside quotes and parentheses at %d", i)
			}
		case '(':
			inParams = true
			if !quoted {
				cur.word = value[start:i]
				cur.hasParams = true
			}
		case ')':
			inParams = false
		}
	}
	if start < len(value) {
		if cur.word == "" {
			cur.word = value[start:]
		}
		tokens = append(tokens, cur)
	}
	return tokens, nil
}

// unquoted takes the single quotes off a token that both begins and ends with one.
func unquoted(word string) string {
	if len(word) >= 2 && strings.HasPrefix(word, "'") && strings.HasSuffix(word, "'") {
		return word[1 : len(word)-1]
	}
	return word
}

// readTokens applies the vocabulary: every token that is neither a keyword nor a type
// names the column, the last one winning, without its single quotes; DEFAULT without
// parameters takes the next token as its value.
func readTokens(tokens []xormToken, keywords, types map[string]bool) xormReading {
	var r xormReading
	for i := 0; i < len(tokens); i++ {
		upper := strings.ToUpper(tokens[i].word)
		if keywords[upper] || types[upper] {
			r.special = append(r.special, upper)
			if upper == "DEFAULT" && !tokens[i].hasParams {
				i++
			}
			continue
		}
		if tokens[i].asName != "" {
			r.name = unquoted(tokens[i].asName)
		} else {
			r.name = unquoted(tokens[i].word)
		}
	}
	return r
}

// xormRead reads a tag value as today's reader does: "-" alone leaves the field out.
func xormRead(value string) (xormReading, error) {
	if strings.TrimSpace(value) == "-" {
		return xormReading{ignored: true}, nil
	}
	tokens, err := xormTokens(value)
	if err != nil {
		return xormReading{}, err
	}
	return readTokens(tokens, xormKeywords, xormTypes), nil
}

// xormOlderTokens splits a tag value as the older reader does: the value is trimmed,
// single quotes switch quoting on and off, a blank outside quotes ends a token, and each
// token is trimmed of white space in turn. Parentheses split nothing: a token holding one
// must not begin with it and must end with ")", the word being what comes before it.
func xormOlderTokens(value string) ([]xormToken, error) {
	value = strings.TrimSpace(value)
	var raw []string
	quoted := false
	start := 0
	for i, r := range value {
		switch {
		case r == '\'':
			quoted = !quoted
		case r == ' ' && !quoted && start < i:
			raw = append(raw, strings.TrimSpace(value[start:i]))
			start = i + 1
		}
	}
	if start < len(value) {
		raw = append(raw, strings.TrimSpace(value[start:]))
	}
	tokens := make([]xormToken, len(raw))
	for i, word := range raw {
		tokens[i].word = word
		open := strings.Index(strings.ToUpper(word), "(")
		if open == 0 {
			return nil, fmt.Errorf("token %q begins with (", word)
		}
		if open > 0 {
			if !strings.HasSuffix(strings.ToUpper(word), ")") {
				return nil, fmt.Errorf("token %q does not end with )", word)
			}
			tokens[i] = xormToken{word: strings.ToUpper(word)[:open], hasParams: true, asName: word}
		}
	}
	return tokens, nil
}

// xormReadOlder reads a tag value as the older reader does with the given type table: a
// first token "-" leaves the field out, and a first token that upper-cases to anything
// beginning with EXTENDS makes it an embedded struct, no column either.
func xormReadOlder(value string, types map[string]bool) (xormReading, error) {
	tokens, err := xormOlderTokens(value)
	if err != nil {
		return xormReading{}, err
	}
	if len(tokens) > 0 && tokens[0].word == "-" {
		return xormReading{ignored: true}, nil
	}
	if len(tokens) > 0 && strings.HasPrefix(strings.ToUpper(tokens[0].word), "EXTENDS") {
		return xormReading{ignored: true, special: []string{"EXTENDS"}}, nil
	}
	return readTokens(tokens, xormOlderKeywords, types), nil
}

// xormReaders are the readers every tag must satisfy.
var xormReaders = []struct {
	what string
	read func(string) (xormReading, error)
}{
	{"xorm", xormRead},
	{"older xorm", func(v string) (xormReading, error) { return xormReadOlder(v, xormOlderTypes) }},
	{"older xorm with today's types", func(v string) (xormReading, error) { return xormReadOlder(v, xormTypes) }},
}

// checkXorm: every reader takes the tag as naming the column exactly, marks a key column
// and only that as "pk autoincr", and the tag carries a data type of plain words. A name
// that holds a single quote, which xorm's syntax cannot carry, must make every reader
// leave the field out. A name with a parenthesis no tag gives to both generations: today's
// must read it, and the older must refuse the tag rather than read another name.
func checkXorm(t *testing.T, where, value string, c column) {
	t.Helper()
	for _, reader := range xormReaders {
		r, err := reader.read(value)
		switch {
		case err != nil && reader.what != "xorm" && strings.Contains(c.name, "("):
			continue
		case err != nil:
			t.Errorf("%q: %s cannot read the tag %q: %v", where, reader.what, value, err)
			continue
		case strings.Contains(c.name, "'"):
			if !r.ignored {
				t.Errorf("%q: %s reads %q from %q, want the field left out for a name with a single quote",
					where, reader.what, r.name, value)
			}
			continue
		case reader.what != "xorm" && strings.Contains(c.name, "("):
			t.Errorf("%q: %s reads the name %q from %q, want the tag refused", where, reader.what, r.name, value)
			continue
		case r.ignored || r.name != c.name:
			t.Errorf("%q: %s reads the name %q (ignored %v) from %q", where, reader.what, r.name, r.ignored, value)
		}
		isKey := strings.ToUpper(c.name) == "ID"
		hasKey := strings.HasSuffix(value, " pk autoincr") &&
			strings.Contains(strings.Join(r.special, " "), "PK AUTOINCR")
		if isKey != hasKey {
			t.Errorf("%q: %s reads the tag %q: key column %v, key tag %v", where, reader.what, value, isKey, hasKey)
		}
	}
	upperType := strings.ToUpper(c.dataType)
	// A type word beginning with EXTENDS can stand nowhere: before the name it would be
	// the first token, after it the name.
	if !strings.Contains(c.name, "'") && !strings.Contains(value, upperType) &&
		strings.Trim(upperType, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ") == "" &&
		!strings.Contains(" "+upperType, " EXTENDS") {
		t.Errorf("%q: xorm tag %q lacks the type %q", where, value, upperType)
	}
}

// isJSONKey: encoding/json takes a tag name as the key when it is not empty and every
// character is a letter, a digit, a blank or one of its allowed signs.
func isJSONKey(key string) bool {
	return key != "" && jsonKeyChars(key) == key
}

func jsonKeyChars(key string) string {
	var b strings.Builder
	for _, r := range key {
		if strings.ContainsRune("!#$%&()*+-./:;<=>?@[]^_{|}~ ", r) || unicode.IsLetter(r) || unicode.IsDigit(r) {
			b.WriteRune(r)
		} else {
			b.WriteByte('_')
		}
	}
	if b.Len() == 0 {
		return "_"
	}
	return b.String()
}

// expectedKeys follows the rule of the README: the lower-cased column name where
// encoding/json accepts it, the first column keeping a name that several share; the
// others that name with refused characters as "_", numbered "_2", "_3" ... when taken.
func expectedKeys(columns []column) []string {
	keys := make([]string, len(columns))
	kept := make([]bool, len(columns))
	taken := map[string]bool{}
	for i, c := range columns {
		keys[i] = strings.ToLower(c.name)
		if isJSONKey(keys[i]) && !taken[keys[i]] {
			kept[i], taken[keys[i]] = true, true
		}
	}
	for i := range columns {
		if kept[i] {
			continue
		}
		base := jsonKeyChars(keys[i])
		key := base
		for n := 2; taken[key]; n++ {
			key = base + "_" + strconv.Itoa(n)
		}
		keys[i], taken[key] = key, true
	}
	return keys
}

// checkMarshal: encoding/json marshals a zero struct under one key per column, the keys
// expected.
func checkMarshal(t *testing.T, table string, typ reflect.Type, keys []string) {
	t.Helper()
	text, err := json.Marshal(reflect.New(typ).Elem().Interface())
	if err != nil {
		t.Errorf("table %q: json.Marshal: %v", table, err)
		return
	}
	var object map[string]json.RawMessage
	if err := json.Unmarshal(text, &object); err != nil {
		t.Errorf("table %q: %v", table, err)
		return
	}
	if len(object) != len(keys) {
		t.Errorf("table %q: json.Marshal gives %d keys for %d columns: %s", table, len(object), len(keys), text)
	}
	for _, key := range keys {
		if _, ok := object[key]; !ok {
			t.Errorf("table %q: json.Marshal gives no key %q: %s", table, key, text)
		}
	}
}
