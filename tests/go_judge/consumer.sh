#!/usr/bin/env bash
# Reads real rows into generated model files through database/sql and Debian's
# go-sql-driver/mysql, and through Debian's xorm core (xorm.io/core):
#
#   consumer.sh MODELS_DIR WORK_DIR DSN
#
# copies the model files of MODELS_DIR and consumer/consumer_test.go into a fresh Go module
# below WORK_DIR and runs that test against the server DSN names. Offline, like judge.sh:
# the driver and xorm's core come from their Debian packages' source trees through replace
# directives (and the two modules that the core's go.mod names but its code never imports:
# Debian's go-sqlite3, and an empty stand-in for appengine).
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: consumer.sh MODELS_DIR WORK_DIR DSN" >&2; exit 2; }
models=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)
driver=/usr/share/gocode/src/github.com/go-sql-driver/mysql
core=/usr/share/gocode/src/github.com/go-xorm/core
sqlite=/usr/share/gocode/src/github.com/mattn/go-sqlite3
for source in "$driver" "$core" "$sqlite"; do
  [ -f "$source/go.mod" ] || {
    echo "consumer: $source is missing (scripts/bootstrap installs golang-github-go-sql-driver-mysql-dev and golang-github-go-xorm-core-dev)" >&2
    exit 1
  }
done

mkdir -p "$work"
work=$(cd "$work" && pwd)
module=$work/module
rm -rf "$module"
mkdir -p "$module/models" "$work/gocache" "$work/gopath" "$work/home" "$work/appengine"
printf 'module google.golang.org/appengine\n' >"$work/appengine/go.mod"
cp "$models"/*.go "$here/consumer/consumer_test.go" "$module/models/"
cat >"$module/go.mod" <<MOD
module consumer

go 1.19

require (
	github.com/go-sql-driver/mysql v1.5.0
	xorm.io/core v0.6.3
)

replace github.com/go-sql-driver/mysql => $driver

replace xorm.io/core => $core

replace github.com/mattn/go-sqlite3 => $sqlite

replace google.golang.org/appengine => $work/appengine
MOD

export GOFLAGS=-mod=mod GOPROXY=off GOSUMDB=off GOENV=off GOWORK=off \
  GO111MODULE=on CGO_ENABLED=0 GOTOOLCHAIN=local \
  GOCACHE=$work/gocache GOPATH=$work/gopath HOME=$work/home CONSUMER_DSN=$3
cd "$module"
go test -count=1 ./models
