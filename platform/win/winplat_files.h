// File helpers of the platform layer that Windows does not offer, and file hooks for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win/windef.h"

namespace winplat {

// Creates a new, empty, private (0600) file with a unique name (mkstemps) in the folder winFolder (NULL: the
// temporary folder of GetTempPath) named "<prefix>XXXXXX<extension>" and returns its Windows path; empty on
// failure (GetLastError). The caller deletes it after use.
std::string MakePrivateTempFile(const char* prefix = "quvo", const char* extension = nullptr,
                                const char* winFolder = nullptr);

// fopen of a Windows path (mode as for fopen, "b" and "t" accepted). Applies the share modes of open handles
// (a file opened without FILE_SHARE_WRITE cannot be opened for writing), the read-only attribute and the
// failure hooks below. Only a regular file is opened: a folder, FIFO, device or socket is refused with
// ERROR_ACCESS_DENIED, without blocking. NULL on failure with GetLastError set.
FILE* OpenFile(const char* winPath, const char* mode);

// Whether a file name matches a FindFirstFile pattern (Windows wildcard rules, case ignored): '*' any text,
// '?' one character or none before a dot or the end, "*.*" everything, "*." names without a dot, "*.ext"
// names whose last extension is ext.
bool MatchFileName(const char* pattern, const char* name);

// The host-file boundary: every whole-file read and every save of the system goes through these functions.
// Windows paths are mapped by the path model; the Host variants take a host path as it is.

// The kinds of file the system reads whole, each with the most bytes it reads of one.
enum class FileKind {
  kSettings,            // the settings store (REGEDIT4 text)
  kPosition,            // a position file; also one read for what it exports (imported values, load transfers and
                        // takeovers, document import), a preset, an older file to convert
  kSheet,               // a calculation sheet (RTF) made into a new position: what the rich-text engine reads
  kPrintable,           // a printable document (RTF): the output shown or printed, protocols and texts read back
  kTemplate,            // the printable output's template, the empty document, table templates, building blocks
  kDatabase,            // material and profile databases, the profile cache
  kScript,              // a script file taken into a document
  kMacroFile,           // the maker's and the user's macro file
  kPicture,             // a picture put into the printable output
  kProgramDescription,  // a program description of the installation's pi folder
  kArchive,             // an exchange archive (.ulvx) looked into for its module type
  kGridText,            // a grid's text file
  kProgramLog,          // what a program the system starts wrote of itself (shown when it fails)
  kConverted,           // a document a converter made (PDF, DOCX), moved to its place
};

struct FileKindLimit {
  FileKind kind;
  const char* name;        // as messages name one: "a settings store"
  const char* germanName;  // the same in German, as "von ..." takes it: "einem Einstellungsspeicher"
  size_t maxBytes;
};

// The limits, in the order of FileKind.
inline constexpr FileKindLimit kFileKindLimits[] = {
    {FileKind::kSettings, "a settings store", "einem Einstellungsspeicher", size_t{16} << 20},
    {FileKind::kPosition, "a position file", "einer Positionsdatei", size_t{1024} << 20},
    {FileKind::kSheet, "a calculation sheet", "einem Berechnungsblatt", size_t{256} << 20},
    {FileKind::kPrintable, "a printable document", "einem Ausgabedokument", size_t{512} << 20},
    {FileKind::kTemplate, "a template", "einer Vorlage", size_t{64} << 20},
    {FileKind::kDatabase, "a database", "einer Datenbank", size_t{64} << 20},
    {FileKind::kScript, "a script", "einem Skript", size_t{64} << 20},
    {FileKind::kMacroFile, "a macro file", "einer Makrodatei", size_t{64} << 20},
    {FileKind::kPicture, "a picture", "einem Bild", size_t{64} << 20},
    {FileKind::kProgramDescription, "a program description", "einer Programmbeschreibung", size_t{1} << 20},
    {FileKind::kArchive, "an exchange archive", "einem Austauscharchiv", size_t{64} << 20},
    {FileKind::kGridText, "a grid's text file", "der Textdatei einer Tabelle", size_t{64} << 20},
    {FileKind::kProgramLog, "a program's log", "dem Protokoll eines Programms", size_t{1} << 20},
    {FileKind::kConverted, "a converted document", "einem umgewandelten Dokument", size_t{512} << 20},
};

constexpr const FileKindLimit& LimitOf(FileKind kind) { return kFileKindLimits[static_cast<size_t>(kind)]; }

// Reads a whole regular file of a kind. Its size is checked before a byte is read, and it is read only up to
// that size. False with GetLastError set (out empty) when it cannot be opened, is no regular file
// (ERROR_ACCESS_DENIED; a FIFO is refused without waiting for a writer), is larger than its kind's limit
// (ERROR_FILE_TOO_LARGE) or reads longer than its size said (ERROR_INVALID_DATA: a file of the proc file
// system, whose size is 0; one that grows while it is read). The open failure hook below applies.
bool ReadWholeFile(const char* winPath, FileKind kind, std::string& out);
bool ReadWholeHostFile(const std::string& hostPath, FileKind kind, std::string& out);
// Whether ReadWholeFile would take the file, told without reading it: the checks of ReadWholeFile (its size
// against the kind's limit, and a byte found at its size for a file that reads longer than its size says),
// false with GetLastError set as ReadWholeFile sets it. The open failure hook applies.
bool CheckWholeFile(const char* winPath, FileKind kind);
bool CheckWholeHostFile(const std::string& hostPath, FileKind kind);
// Whether a read failed on the file's size: larger than its kind's limit, or it reads longer than its size says.
constexpr bool IsSizeFailure(DWORD error) { return error == ERROR_FILE_TOO_LARGE || error == ERROR_INVALID_DATA; }
// A file that exists but could not be read, and why (ReadFailureReason, in the user's language), for a message
// that names both; the read's kind and error give the reason in another language (UnreadReason).
struct UnreadFile {
  std::string winPath;
  std::string reason;
  FileKind kind = FileKind::kPosition;
  DWORD error = 0;  // 0: the reason is no read's error (a file that did not parse)
};
// Why a read of a file of the kind failed with `error`, in the language asked for (the user's, German, unless
// another is asked for), as messages say it after "cannot be read: ": "it is larger than the 16 MB the system
// reads of a settings store" ("die Datei ist größer als die 16 MB, die das System von einem
// Einstellungsspeicher liest"), "it reads longer than its size says" ("die Datei liest sich länger, als ihre
// Größe angibt"), or the system's text of the error (see SystemErrorText).
std::string ReadFailureReason(FileKind kind, DWORD error, DWORD languageId = 0);
// The reason of an unread file in the language asked for.
std::string UnreadReason(const UnreadFile& file, DWORD languageId);
// Why a write of a file failed with `error`, as messages say it after "cannot be written: ": the system's
// text of the error in the user's language unless another is asked for (see SystemErrorText), "Fehler N"
// ("Error N" in English) for a code without one.
std::string WriteFailureReason(DWORD error, DWORD languageId = 0);

// Reads the first bytes of a regular file: up to maxBytes, fewer when the file is shorter. Fails as
// ReadWholeFile does, except that a longer file is no error.
bool ReadFileHead(const char* winPath, std::string& out, size_t maxBytes);
bool ReadHostFileHead(const std::string& hostPath, std::string& out, size_t maxBytes);

// Replaces a file's contents atomically: the bytes are written to a private temporary file
// ".<name>.XXXXXX" in the target's folder (of a long name its first 48 bytes only; close-on-exec, locked
// while it is written), flushed to disk,
// given the target's permissions (a new file: 0666 less the umask, or newFileMode when it is not 0),
// renamed over the target, and the folder is flushed. A symbolic link stays a link: the file it points to
// is replaced. Refused (nothing written) for a target that is no regular file or is read-only
// (ERROR_ACCESS_DENIED), for one that an open handle of this process does not share for deleting
// (ERROR_SHARING_VIOLATION) and while an open failure hook is set for it. On any failure the target keeps
// its bytes and the temporary file is gone. Temporary files that a killed earlier save of the same target
// left behind are removed first. A target that holds the bytes already is not written (it keeps its identity
// and modification time).
bool ReplaceFileAtomically(const char* winPath, std::string_view bytes);
bool ReplaceHostFileAtomically(const std::string& hostPath, std::string_view bytes, unsigned newFileMode = 0);

// Outputs the system makes (printable documents, converted files) are written as the atomic replace writes,
// but under their names as written (ToHostPathAsWritten) and through no link: a symbolic link at the name is
// replaced by the new file, never followed, so that nobody who can put a link into a folder makes a run write
// into a file elsewhere. An output is written anew also when it holds the bytes already (a new identity and
// modification time tell that it was made). A regular file there keeps its permissions; what the replace
// refuses is refused.
bool WriteOutputFile(const char* winPath, std::string_view bytes);
bool WriteOutputHostFile(const std::string& hostPath, std::string_view bytes);

// New files that overwrite nothing. CanMakeNewHostFile tells whether one could be made now: false with
// ERROR_FILE_EXISTS when anything stands at the name (a link to nothing too), ERROR_PATH_NOT_FOUND when its
// folder is missing, or the error of a folder that cannot be written. MakeNewHostFile makes it with the bytes:
// they are written to an unnamed file of the folder (or a private temporary file beside the name where the
// file system has no unnamed files), which is put at the name complete and only when nothing stands there
// by then (ERROR_FILE_EXISTS otherwise; what stands there is neither replaced nor written through). A process
// that ends before leaves nothing at the name. The file gets a new file's permissions.
bool CanMakeNewHostFile(const std::string& hostPath);
bool MakeNewHostFile(const std::string& hostPath, std::string_view bytes);

// What tells whether a file changed: identity, size and modification time. A memory-served file has no
// identity; its time counts its replaces.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of a host path (a missing file gives the stamp of none, exists false).
FileStamp GetHostFileStamp(const std::string& hostPath);
// Whether the host path is served from memory.
bool IsMemoryFile(const std::string& hostPath);

// Files served from memory (fuzzing, tests): while a host path is registered, the whole-file and head reads
// return its bytes and the atomic replace swaps them, without touching the disk.
void SetMemoryFile(const std::string& hostPath, std::string bytes);
// The bytes of a registered path; false when it is not registered.
bool GetMemoryFile(const std::string& hostPath, std::string& bytes);
void RemoveMemoryFile(const std::string& hostPath);
void ClearMemoryFiles();

// Tests: the next `count` opens of this path (CreateFile, OpenFile, ReadWholeFile, ReplaceFileAtomically) fail with `error` (count < 0: until
// cleared), after `passFirst` opens that succeed (a save that follows a read of the same file); the path is
// compared after mapping.
void FailOpenForTests(const char* winPath, DWORD error, int count, int passFirst = 0);
void ClearOpenFailuresForTests();

}  // namespace winplat
