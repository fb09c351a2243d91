// The file form of the document store: XML in UTF-8, read with pugixml, written by a streaming writer.
#pragma once

#include <memory>
#include <string>

#include "platform/qxdom/detail/QxTree.h"

namespace qxdom {

// The document held in the bytes of a file; null when they are not a document (not XML, truncated,
// empty, root element missing or not named "root", broken binary data). error (optional) then says why,
// where a place is known as "line L, column C: what" (counted from 1, the column in bytes).
std::unique_ptr<Doc> ParseDocument(const std::string& bytes, std::string* error = nullptr);
// ParseDocument without a copy of the bytes: the parser works in them and leaves them changed. Null when they
// are not a document; ParseDocument on the file's bytes says why.
std::unique_ptr<Doc> ParseDocumentInPlace(std::string& bytes);
// The file form of the document (see qxdom.h).
std::string SerializeDocument(const Doc& doc);

}  // namespace qxdom
