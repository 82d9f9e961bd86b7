#pragma once

#include <CLI/CLI.hpp>

namespace brelin::cli {

// Exit statuses of the program.
inline constexpr int exitSuccess = 0;
inline constexpr int exitFailure = 1; // the work could not be done (unreadable input, bad data)
inline constexpr int exitUsage = 2;   // bad options or values

// Each subcommand registers itself on the application with an add…Command(CLI::App&, int& status)
// function declared here; its callback stores the exit status.
void addTransliterateCommand(CLI::App& app, int& status);
void addTraceCommand(CLI::App& app, int& status);
void addTypeCommand(CLI::App& app, int& status);
void addSettingsCommand(CLI::App& app, int& status);

void addConvertCommand(CLI::App& app, int& status);
void addAppCommand(CLI::App& app, int& status);

// True when `brelin` without arguments should run the desktop application rather than the typing
// pad; says which on standard error.
bool prefersApplication();

} // namespace brelin::cli
