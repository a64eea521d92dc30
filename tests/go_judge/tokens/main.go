// Go's own scanner as judge of the comparison that spares a reformatted model:
//
//	go run main.go PAIRS_FILE
//
// reads one pair of texts a line (each in hexadecimal, a tab between them) and writes one
// line per pair: 1 when go/scanner reads both texts without an error and gives the same
// tokens, else 0. Tokens are compared as the generator compares them: semicolons alike
// whether written or inserted, line comments but for white space (unicode.IsSpace, what
// gofmt takes off their end) after "//" and at their end, everything else by its bytes in
// the source (the scanner's literals of raw strings and comments have carriage returns
// taken out, the source's not).
package main

import (
	"bufio"
	"bytes"
	"encoding/hex"
	"fmt"
	"go/scanner"
	"go/token"
	"os"
	"strings"
	"unicode"
)

// The source bytes of the comment or raw string starting at off.
func sourceText(src []byte, off int, tok token.Token, lit string) string {
	rest := src[off:]
	switch {
	case tok == token.COMMENT && rest[1] == '/':
		if end := bytes.IndexByte(rest, '\n'); end >= 0 {
			return string(rest[:end])
		}
		return string(rest)
	case tok == token.COMMENT:
		return string(rest[:bytes.Index(rest[2:], []byte("*/"))+4])
	case tok == token.STRING && rest[0] == '`':
		return string(rest[:bytes.IndexByte(rest[1:], '`')+2])
	}
	return lit
}

// The tokens of src as compared, and whether the scanner reported no error.
func tokens(src []byte) ([]string, bool) {
	fset := token.NewFileSet()
	file := fset.AddFile("model.go", fset.Base(), len(src))
	errors := 0
	var s scanner.Scanner
	s.Init(file, src, func(token.Position, string) { errors++ }, scanner.ScanComments)
	var out []string
	for errors == 0 {
		pos, tok, lit := s.Scan()
		if tok == token.EOF || errors > 0 {
			break
		}
		off := file.Offset(pos)
		switch {
		case tok == token.SEMICOLON:
			out = append(out, ";")
		case tok == token.COMMENT && src[off+1] == '/':
			out = append(out, "//"+strings.TrimFunc(sourceText(src, off, tok, lit)[2:], unicode.IsSpace))
		case tok == token.COMMENT || tok.IsLiteral():
			out = append(out, tok.String()+" "+sourceText(src, off, tok, lit))
		default:
			out = append(out, tok.String())
		}
	}
	return out, errors == 0
}

func same(a, b []byte) bool {
	ta, okA := tokens(a)
	tb, okB := tokens(b)
	if !okA || !okB || len(ta) != len(tb) {
		return false
	}
	for i := range ta {
		if ta[i] != tb[i] {
			return false
		}
	}
	return true
}

// The two texts of a line.
func pair(line string) ([]byte, []byte, bool) {
	fields := strings.Split(line, "\t")
	if len(fields) != 2 {
		return nil, nil, false
	}
	a, errA := hex.DecodeString(fields[0])
	b, errB := hex.DecodeString(fields[1])
	return a, b, errA == nil && errB == nil
}

func main() {
	in, err := os.Open(os.Args[1])
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		os.Exit(2)
	}
	lines := bufio.NewScanner(in)
	lines.Buffer(nil, 1<<26)
	out := bufio.NewWriter(os.Stdout)
	for lines.Scan() {
		a, b, ok := pair(lines.Text())
		if !ok {
			fmt.Fprintln(os.Stderr, "bad line:", lines.Text())
			os.Exit(2)
		}
		verdict := "0"
		if same(a, b) {
			verdict = "1"
		}
		fmt.Fprintln(out, verdict)
	}
	out.Flush()
}
