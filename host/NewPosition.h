// `tragon2005 --new POSITION.qxx --from SHEET.rtf`: a new position of this module whose document is a
// calculation sheet that any word processor wrote, read and written by the rich-text engine as the editor's
// control reads and writes it, so that the formula engine finds its formula runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "platform/richedit/RtfReader.h"

enum class MadePosition {
  kNone,            // nothing was made
  kMade,
  kMadeWithLosses,  // made, but the engine left something of the sheet out
};

// Makes the position file `position` (a host path where nothing exists yet) of the program version given
// from the RTF sheet `sheet`. Nothing stands at the name until the position is complete: it is put there at
// the end by a link that never replaces, so that nothing that appears there meanwhile is overwritten or
// written through, and a call cut off before (interrupted, killed) leaves nothing at the name. Prints its
// messages on standard error as "tragon2005: FILE: text" (a sheet without any formula is made with a
// warning, what the engine leaves out is named); kNone, with nothing written, when something exists at the
// position's path, the path holds a character no file name of the system can hold, the sheet is the file at
// the name of the position's printable document (which calculating the position would write over it), the
// sheet cannot be read, is too large or is no RTF, or the position cannot be saved.
MadePosition MakeNewPosition(const std::string& position, const std::string& sheet, double version);

// Whether the sheet of --new --from is a file the call writes, which would be lost: the new position's
// printable document (POSITION.rtf, also when the call writes none: a later --output would), the printable
// document of every other position of the call when it writes printable documents (--output, --silent), and
// every position's PDF and DOCX when they are asked for; the files are matched as MakeNewPosition matches
// the printable document. Says which, naming both, and returns true then: the call makes nothing.
bool SheetIsWrittenByTheCall(const HostOptions& options);

// The sheet as the editor's control hands it back: read by the engine and written in the engine's profile;
// `dropped`, when given, lists what the engine left out or kept as text (RtfDroppedItem). Empty when the bytes are no RTF or too
// large for the engine.
std::string SheetAsTheEditorWritesIt(const std::string& rtf, std::vector<richedit::RtfDroppedItem>* dropped = nullptr);

// Tests: called when the new position is complete, just before it is put at its name.
void SetBeforePlacingHookForTests(std::function<void()> hook);
