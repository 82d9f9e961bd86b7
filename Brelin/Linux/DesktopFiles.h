#pragma once

#include "Brelin/Platform/Workspace.h"

#include <filesystem>
#include <optional>
#include <string>

namespace brelin::DesktopFiles {

// Applications named as the desktop names them, by their desktop-file id (`org.gnome.TextEditor`),
// from the desktop files installed.

bool hasDesktopFile(const std::string& id);
std::string lowercased(std::string text);
// The desktop file that names `wmClass` as the class of its windows.
std::optional<std::string> desktopFileForWindowClass(const std::string& wmClass);
// The file name of a process's program, from its folder in /proc or its identifier.
std::optional<std::string> processName(const std::filesystem::path& process);
std::optional<std::string> processName(int pid);
// The desktop's shell and compositor: their own menus and panels are never the application in front.
bool isDesktopShell(const std::string& id);
// The desktop-file id of a process, from its folder in /proc: the systemd scope or service its
// launcher started it in ("app-gnome-org.gnome.TextEditor-4242.scope"), else the desktop file it
// was launched from (GIO_LAUNCHED_DESKTOP_FILE), else its program.
std::optional<std::string> desktopFileIdOfProcess(const std::filesystem::path& process);
// The name a user sees for the application with this desktop-file id (localized); none when no
// desktop file has it.
std::optional<std::string> localizedName(const std::string& desktopFileId);
// The application a process belongs to, named by its desktop file as above; none for a process the
// desktop names nothing for, and for the desktop's shell.
std::optional<RunningApplication> applicationOfProcess(int pid);

} // namespace brelin::DesktopFiles
