// A position file as the host opens it: the file checks, the owning program of the program table, the
// document, and the version check. Both the calculating and the interactive mode open positions here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/ProgDB.h"
#include "platform/qxdom/qxdom.h"

struct OpenedPosition {
  std::filesystem::path host;           // absolute host path
  CString win;                          // its Windows path
  CProgDB::CProgEntry* entry = nullptr; // the owning program
  HQXDOC doc = nullptr;                 // the open document; the caller closes it
};

// Opens the position file (a host path as the user gave it; its Windows path is bound to it, so that the
// name keeps its bytes). False with the reason in *why ("no such file", "not a file", "not a position file of
// a program this installation knows", "cannot be read as a position file: ...", or that its path holds a
// character no file name of the system can hold, see CannotCarryReason); nothing stays open then. The
// version is not checked here (NewerVersionReason).
bool OpenPositionFile(CProgDB& table, const std::string& file, OpenedPosition& out, std::string* why);

// Why the system cannot carry the file's path ("cannot be used: the system's file names cannot hold a line
// feed"); empty when it can (winplat::UncarriableCharacter).
std::string CannotCarryReason(const std::string& file);

// Why a new position cannot be made at the path now (see winplat::CanMakeNewHostFile): that the system cannot
// carry its path (CannotCarryReason), "exists already; --new does not overwrite a position", "cannot be made:
// the folder proj does not exist" (the folder as the path gives it), "cannot be made: proj is no folder", or
// the system's reason; empty when it can be made.
std::string CannotMakeReason(const std::string& file);

// A file of the start (the settings store, a program description of the table) that is there but could not be
// read, and what is said of it.
struct UnreadStartFile {
  std::string file;  // its host path
  // The host's line behind "FILE: ", in English: "cannot be read: REASON; the settings' defaults are used",
  // "cannot be read as a program description: REASON; its program is unknown to this installation".
  std::string line;
  // The editor's message, in German (code page 1252, the file by its Windows path): "Der Einstellungsspeicher
  // FILE kann nicht gelesen werden: REASON. Es gelten die Voreinstellungen.", "Die Programmbeschreibung FILE
  // kann nicht gelesen werden: REASON. Ihr Programm ist dieser Installation unbekannt."
  std::string message;
};
std::vector<UnreadStartFile> UnreadStartFiles(const CProgDB& table);

// The host's message about a file, on standard error: "tragon2005: FILE: text". Names and texts may come
// from files somebody else wrote: their control characters are escaped (winplat::EscapeControls).
void Say(const std::string& file, const std::string& text);
// A file written, listed on standard output by its name, escaped as Say escapes.
void ListWritten(const std::string& file);

// A file written by a newer version of the program is not written back by this one: the reason ("written by
// version 2.10 of the program, this installation has 2.00"), empty when the version is fine.
std::string NewerVersionReason(HQXDOC doc, const CProgDB::CProgEntry& entry);
