// Checks the names of a directory's files as module zips and "go mod vendor" check every
// file path (golang.org/x/mod/module.CheckFilePath): each refused name is printed with the
// reason, and the exit status is 1 when there is one.
//
//	go run ./file_paths DIR
package main

import (
	"fmt"
	"os"

	"golang.org/x/mod/module"
)

func main() {
	entries, err := os.ReadDir(os.Args[1])
	if err != nil {
		fmt.Println(err)
		os.Exit(2)
	}
	refused := 0
	for _, entry := range entries {
		if err := module.CheckFilePath("models/" + entry.Name()); err != nil {
			fmt.Println(err)
			refused++
		}
	}
	if refused > 0 {
		os.Exit(1)
	}
}
