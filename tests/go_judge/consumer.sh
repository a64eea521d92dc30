#!/usr/bin/env bash
# Reads real rows into generated model files through database/sql and Debian's
# go-sql-driver/mysql:
#
#   consumer.sh MODELS_DIR WORK_DIR DSN
#
# copies the model files of MODELS_DIR and consumer/consumer_test.go into a fresh Go module
# below WORK_DIR and runs that test against the server DSN names. Offline, like judge.sh:
# the driver comes from its Debian package's source tree through a replace directive.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: consumer.sh MODELS_DIR WORK_DIR DSN" >&2; exit 2; }
models=$(cd "$1" && pwd)
work=$2
here=$(cd "$(dirname "$0")" && pwd)
driver=/usr/share/gocode/src/github.com/go-sql-driver/mysql
[ -f "$driver/go.mod" ] || {
  echo "consumer: $driver is missing (scripts/bootstrap installs golang-github-go-sql-driver-mysql-dev)" >&2
  exit 1
}

mkdir -p "$work"
work=$(cd "$work" && pwd)
module=$work/module
rm -rf "$module"
mkdir -p "$module/models" "$work/gocache" "$work/gopath" "$work/home"
cp "$models"/*.go "$here/consumer/consumer_test.go" "$module/models/"
cat >"$module/go.mod" <<MOD
module consumer

go 1.19

require github.com/go-sql-driver/mysql v1.5.0

replace github.com/go-sql-driver/mysql => $driver
MOD

export GOFLAGS=-mod=mod GOPROXY=off GOSUMDB=off GOENV=off GOWORK=off \
  GO111MODULE=on CGO_ENABLED=0 GOTOOLCHAIN=local \
  GOCACHE=$work/gocache GOPATH=$work/gopath HOME=$work/home CONSUMER_DSN=$3
cd "$module"
go test -count=1 ./models
