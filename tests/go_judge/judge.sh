#!/usr/bin/env bash
# The Go compiler as judge of generated model files:
#
#   judge.sh MODELS_DIR EXPECTED_FILE WORK_DIR
#
# copies the model files of MODELS_DIR into a fresh Go module below WORK_DIR, compiles and
# vets them, and runs the reflect test of module/models/judge_test.go against
# EXPECTED_FILE (see there). Offline: no proxy, no checksum database, and a private build
# cache and GOPATH inside WORK_DIR, so nothing of the user's Go setup is read or changed.
# The build cache is the one CP_GO_JUDGE_CACHE names instead when it is set: the test
# binary's runs share one in the build tree.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: judge.sh MODELS_DIR EXPECTED_FILE WORK_DIR" >&2; exit 2; }
models=$(cd "$1" && pwd)
expected=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$3
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work"
work=$(cd "$work" && pwd)
module=$work/module
rm -rf "$module"
cache=${CP_GO_JUDGE_CACHE:-$work/gocache}
mkdir -p "$module/models" "$cache" "$work/gopath" "$work/home"
cp -R "$here/module/gen" "$module/"
cp "$here/module/models/judge_test.go" "$module/models/"
shopt -s nullglob
files=("$models"/*.go)
[ ${#files[@]} -gt 0 ] || { echo "judge: no model files in $models" >&2; exit 1; }
cp "${files[@]}" "$module/models/"
printf 'module judge\n\ngo 1.19\n' >"$module/go.mod"

export GOFLAGS=-mod=mod GOPROXY=off GOSUMDB=off GOENV=off GOWORK=off \
  GO111MODULE=on CGO_ENABLED=0 GOTOOLCHAIN=local \
  GOCACHE=$cache GOPATH=$work/gopath HOME=$work/home JUDGE_EXPECTED=$expected
cd "$module"
go run ./gen models
go vet ./...
go test -count=1 ./models
