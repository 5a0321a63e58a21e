#pragma once
#include <string>

// Full path of the running program (from /proc/self/exe). Tests may point it
// elsewhere so that the settings file and the log are looked up there.
std::string ProgramFilePath();
void SetProgramFilePathForTest(const std::string& path);

// The path with its extension (after the last '.' of the file name) replaced;
// a name without extension gets the new one appended.
std::string ReplaceExtension(const std::string& path, const std::string& ext);
std::string FileFolder(const std::string& path);      // with trailing '/'
std::string FileBaseName(const std::string& path);    // without folder and extension
