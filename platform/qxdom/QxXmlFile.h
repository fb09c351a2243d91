// The file form of the document store: XML in UTF-8, read with pugixml, written by a streaming writer.
#pragma once

#include <memory>
#include <string>

#include "platform/qxdom/QxTree.h"

namespace qxdom {

// The document held in the bytes of a file; null when they are not a document (not XML, truncated,
// empty, root element missing or not named "root", broken binary data).
std::unique_ptr<Doc> ParseDocument(const std::string& bytes);
// The file form of the document (see qxdom.h).
std::string SerializeDocument(const Doc& doc);

// Whole file at a host path; false when it is missing, not a regular file or unreadable.
bool ReadHostFile(const std::string& hostPath, std::string& bytes);
// Replaces the file at a host path atomically: a temporary file in the same folder is written, flushed
// to disk and renamed over the target. On failure the old file is left as it was and no temporary file
// remains. A target with no write permission bits (read-only attribute) or a folder is refused.
bool WriteHostFileAtomic(const std::string& hostPath, const std::string& bytes);

}  // namespace qxdom
