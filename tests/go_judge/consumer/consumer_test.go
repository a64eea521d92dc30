// What a database/sql program meets when it reads rows into the generated models through
// go-sql-driver/mysql, and one using xorm's core: each test pins one piece of the advice
// the README gives, so the advice stays true. The model file of consumer_item lies beside this file; the server
// is named by CONSUMER_DSN (user:password@tcp(127.0.0.1:port)/go_consumer).
package models

import (
	"database/sql"
	"os"
	"reflect"
	"strconv"
	"strings"
	"testing"
	"time"

	_ "github.com/go-sql-driver/mysql"
	"xorm.io/core"
)

func dsn(t *testing.T) string {
	t.Helper()
	name := os.Getenv("CONSUMER_DSN")
	if name == "" {
		t.Fatal("CONSUMER_DSN is not set")
	}
	return name
}

func open(t *testing.T, options string) *sql.DB {
	t.Helper()
	db, err := sql.Open("mysql", dsn(t)+options)
	if err != nil {
		t.Fatal(err)
	}
	t.Cleanup(func() { db.Close() })
	return db
}

// scan reads one column of one row into dest and returns the error Scan gives.
func scan(t *testing.T, db *sql.DB, column string, id int, dest interface{}) error {
	t.Helper()
	row := db.QueryRow("SELECT "+column+" FROM consumer_item WHERE id = ?", id)
	return row.Scan(dest)
}

func wantError(t *testing.T, err error, part string) {
	t.Helper()
	if err == nil || !strings.Contains(err.Error(), part) {
		t.Errorf("error %v, want one containing %q", err, part)
	}
}

func xormTag(t *testing.T, field string) string {
	t.Helper()
	f, ok := reflect.TypeOf(ConsumerItem{}).FieldByName(field)
	if !ok {
		t.Fatalf("ConsumerItem has no field %s", field)
	}
	return f.Tag.Get("xorm")
}

// A NULL scans into no plain Go type.
func TestNullDoesNotScanIntoPlainFields(t *testing.T) {
	db := open(t, "?parseTime=true")
	var m ConsumerItem
	wantError(t, scan(t, db, "qty", 2, &m.Qty), "converting NULL to int is unsupported")
	wantError(t, scan(t, db, "name", 2, &m.Name), "converting NULL to string is unsupported")
	wantError(t, scan(t, db, "created", 2, &m.Created), "type <nil> into type *time.Time")
	var qty sql.NullInt64
	if err := scan(t, db, "qty", 2, &qty); err != nil || qty.Valid {
		t.Errorf("sql.NullInt64: %v %v, want an invalid value and no error", qty, err)
	}
	var coalesced int
	if err := scan(t, db, "COALESCE(qty, 0)", 2, &coalesced); err != nil || coalesced != 0 {
		t.Errorf("COALESCE: %v %v", coalesced, err)
	}
}

// time.Time fields need parseTime=true in the driver's data source name.
func TestTimeNeedsParseTime(t *testing.T) {
	var m ConsumerItem
	wantError(t, scan(t, open(t, ""), "created", 1, &m.Created), "into type *time.Time")
	if err := scan(t, open(t, "?parseTime=true&loc=UTC"), "created", 1, &m.Created); err != nil {
		t.Fatal(err)
	}
	if want := time.Date(2024, 1, 2, 3, 4, 5, 0, time.UTC); !m.Created.Equal(want) {
		t.Errorf("created %v, want %v", m.Created, want)
	}
}

// BIT(n) arrives as raw bytes: it does not scan into the int field.
func TestBitArrivesAsBytes(t *testing.T) {
	db := open(t, "")
	var m ConsumerItem
	wantError(t, scan(t, db, "flags", 1, &m.Flags), "converting driver.Value type []uint8")
	var raw []byte
	if err := scan(t, db, "flags", 1, &raw); err != nil || len(raw) != 1 || raw[0] != 5 {
		t.Errorf("flags as bytes: %v %v, want [5]", raw, err)
	}
}

// The information schema's DATA_TYPE never says unsigned: the field is a signed int and
// the tag a signed type, so the largest BIGINT UNSIGNED does not fit.
func TestUnsignedColumnsAreSigned(t *testing.T) {
	if tag := xormTag(t, "Id"); !strings.Contains(tag, "INT") || strings.Contains(tag, "UNSIGNED") {
		t.Errorf("Id's xorm tag %q", tag)
	}
	if kind := reflect.TypeOf(ConsumerItem{}.Big).Kind(); kind != reflect.Int {
		t.Errorf("Big is %v, want int", kind)
	}
	var m ConsumerItem
	wantError(t, scan(t, open(t, ""), "big", 1, &m.Big), "out of range")
}

// BOOL is tinyint, hence int; DECIMAL is float64, which loses exact values; MariaDB's JSON
// is longtext, hence string.
func TestBoolDecimalAndJson(t *testing.T) {
	db := open(t, "")
	var m ConsumerItem
	if err := scan(t, db, "active", 1, &m.Active); err != nil || m.Active != 1 {
		t.Errorf("active %v %v, want 1", m.Active, err)
	}
	if err := scan(t, db, "price", 1, &m.Price); err != nil {
		t.Fatal(err)
	}
	if got := strconv.FormatFloat(m.Price, 'f', 2, 64); got == "12345678901234567.89" {
		t.Errorf("price %s kept every digit in a float64", got)
	}
	var exact string
	if err := scan(t, db, "price", 1, &exact); err != nil || exact != "12345678901234567.89" {
		t.Errorf("price as text %q %v", exact, err)
	}
	if err := scan(t, db, "doc", 1, &m.Doc); err != nil || m.Doc != `{"k": 1}` {
		t.Errorf("doc %q %v", m.Doc, err)
	}
	if tag := xormTag(t, "Doc"); !strings.Contains(strings.ToUpper(tag), "LONGTEXT") {
		t.Errorf("Doc's xorm tag %q, want LONGTEXT", tag)
	}
}

// xorm's core reads a row into the struct by column name, through database/sql's Scan into
// the fields themselves: a NULL fails there exactly as it does with database/sql.
func TestXormCoreFailsOnNullAsDatabaseSqlDoes(t *testing.T) {
	db, err := core.Open("mysql", dsn(t)+"?parseTime=true")
	if err != nil {
		t.Fatal(err)
	}
	t.Cleanup(func() { db.Close() })
	rows, err := db.Query("SELECT id, name, qty, created FROM consumer_item ORDER BY id")
	if err != nil {
		t.Fatal(err)
	}
	defer rows.Close()
	var full, nulls ConsumerItem
	if !rows.Next() {
		t.Fatal("no first row")
	}
	if err := rows.ScanStructByName(&full); err != nil || full.Id != 1 || full.Name != "first" ||
		full.Qty != 5 || full.Created.Year() != 2024 {
		t.Errorf("the row of values: %+v, %v", full, err)
	}
	if !rows.Next() {
		t.Fatal("no second row")
	}
	wantError(t, rows.ScanStructByName(&nulls), "converting NULL to string is unsupported")
}
