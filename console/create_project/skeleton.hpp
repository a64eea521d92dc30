#pragma once
// The project skeleton beside the executable.
#include <string>
#include <string_view>

// The environment template written as etc/dev.toml and etc/prod.toml.
extern const std::string_view kEnvTemplate;
// The stub main.go of a new project.
extern const std::string_view kMainTemplate;

// Lays out <executable dir>/<projectName> with etc/, models/ and the four starter files.
void generateDirectories(const std::string& projectName);
