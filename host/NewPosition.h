// `tragon2005 --new POSITION.qxx --from SHEET.rtf`: a new position of this module whose document is a
// calculation sheet that any word processor wrote, read and written by the rich-text engine as the editor's
// control reads and writes it, so that the formula engine finds its formula runs.
#pragma once

#include <string>

// Makes the position file `position` (a host path where nothing exists yet) of the program version given
// from the RTF sheet `sheet`. Prints its messages on standard error as "tragon2005: FILE: text" (a sheet
// without any formula is made with a warning); false, with nothing written, when something exists at the
// position's path, the sheet cannot be read or is no RTF, or the position cannot be saved.
bool MakeNewPosition(const std::string& position, const std::string& sheet, double version);

// The sheet as the editor's control hands it back: read by the engine and written in the engine's profile.
// Empty when the bytes are no RTF or too large for the engine.
std::string SheetAsTheEditorWritesIt(const std::string& rtf);
