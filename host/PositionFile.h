// A position file as the host opens it: the file checks, the owning program of the program table, the
// document, and the version check. Both the calculating and the interactive mode open positions here.
#pragma once

#include <filesystem>
#include <string>

#include "framework/ProgDB.h"
#include "platform/qxdom/qxdom.h"

struct OpenedPosition {
  std::filesystem::path host;           // absolute host path
  CString win;                          // its Windows path
  CProgDB::CProgEntry* entry = nullptr; // the owning program
  HQXDOC doc = nullptr;                 // the open document; the caller closes it
};

// Opens the position file (a host path as the user gave it). False with the reason in *why ("no such file",
// "not a file", "not a position file of a program this installation knows", "cannot be read as a position
// file: ..."); nothing stays open then. The version is not checked here (NewerVersionReason).
bool OpenPositionFile(CProgDB& table, const std::string& file, OpenedPosition& out, std::string* why);

// The host's message about a file, on standard error: "tragon2005: FILE: text".
void Say(const std::string& file, const std::string& text);

// A file written by a newer version of the program is not written back by this one: the reason ("written by
// version 2.10 of the program, this installation has 2.00"), empty when the version is fine.
std::string NewerVersionReason(HQXDOC doc, const CProgDB::CProgEntry& entry);
