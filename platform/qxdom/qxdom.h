// QXDOM: the document store. Documents are trees of named elements with attributes, kept in XML files.
//
// Handles: HQXDOC, HQXELEM and HQXATTR are ids of a typed handle table, never pointers. A null, closed,
// deleted, foreign or wrongly typed handle is refused: the call returns null / 0 / FALSE / empty text.
// An element has one handle for its lifetime (the same value every time it is returned); closing a
// document frees the handles of all its elements and attributes, deleting an element frees those of its
// subtree. All functions are thread-safe (one store-wide mutex).
//
// Text: names and values are code page 1252 bytes; files are UTF-8 (converted on load and save).
// Attributes are text or binary. SetInt/SetDouble store the value's text ("%d"; the shortest text that
// reads back as the same double, "nan"/"inf"/"-inf" included); GetInt/GetDouble read the leading number
// of any text (C locale). Binary attributes hold any bytes and stay binary across save and load.
// Element and attribute names may be any non-empty text: names that are not XML names, and the attribute
// name "xmlns", are escaped in the file ("_xHHHH_") and read back unchanged. An empty name is refused.
//
// File form: no XML declaration; the first line is the root start tag "<root name="value" ...>" with the
// root's attributes in insertion order, so the first ones written ("progname", "modulename", "version")
// stand within the first bytes of the file. A binary attribute N is written as bin:N="<base64>"; a document
// that has any declares the prefix last on the root start tag (xmlns:bin="urn:quvo:qxdom:binary"), so that
// namespace-aware XML readers accept the file. Files without the declaration read the same, and the
// declaration is never an attribute of the document.
// Saves are atomic (temporary file in the target folder, fsync, rename); a failed save leaves the old
// file as it was. Paths are Windows paths, mapped by the win layer's path model.
#pragma once

#include <string>

#include "platform/mfc/CString.h"
#include "platform/win/winplat_files.h"

typedef struct QxDocTag* HQXDOC;
typedef struct QxElemTag* HQXELEM;
typedef struct QxAttrTag* HQXATTR;

// Documents ---------------------------------------------------------------------------------------------
// A new document holding only its root element "root". The name is a label only, not a file name: the
// document has no file until QXDOM_SaveDocAs, so QXDOM_SaveDoc fails on it before that.
HQXDOC QXDOM_CreateDoc(LPCSTR name);
// Null when the file is missing, cannot be read as a file of its kind (winplat::ReadWholeFile) or is not a
// document (not XML, truncated, empty, root not "root").
HQXDOC QXDOM_OpenDoc(LPCSTR path, winplat::FileKind kind = winplat::FileKind::kPosition);
// QXDOM_OpenDoc that says why it returned null: why the file cannot be read (winplat::ReadFailureReason, the
// system's text in the language asked for, see winplat::SystemErrorText), or, in English, where it breaks as
// "line L, column C: what" (counted from 1, the column in bytes) when a place is known. Empty after a success.
HQXDOC QXDOM_OpenDocWithError(LPCSTR path, CString& error, winplat::FileKind kind = winplat::FileKind::kPosition,
                              DWORD languageId = 0);
// Saves under the document's file name; FALSE when it has none or the save fails.
BOOL QXDOM_SaveDoc(HQXDOC doc);
// Saves under path; on success path becomes the document's file name.
BOOL QXDOM_SaveDocAs(HQXDOC doc, LPCSTR path);
// The document's file form, as a save writes it; FALSE (bytes empty) for a refused handle.
BOOL QXDOM_GetDocBytes(HQXDOC doc, std::string& bytes);
// Frees the document and the handles of all its elements and attributes.
BOOL QXDOM_CloseDoc(HQXDOC doc);
// The full Windows path of the document's file; empty when it has none.
CString QXDOM_GetCompleteFileName(HQXDOC doc);
HQXELEM QXDOM_GetRootElement(HQXDOC doc);
// The document that holds the element.
HQXDOC QXDOM_GetDocOfElement(HQXELEM elem);

// Elements ----------------------------------------------------------------------------------------------
HQXELEM QXDOM_GetParentElement(HQXELEM elem);  // null for the root
// Children named name, in order (a null name matches every child); null at the end.
HQXELEM QXDOM_FindFirstChild(HQXELEM elem, LPCSTR name);
HQXELEM QXDOM_FindNextChild(HQXELEM child, LPCSTR name);
// Children (of any name) whose attribute attr has exactly the text text (an int set with SetInt matches
// its decimal text; a binary attribute matches its bytes); null at the end.
HQXELEM QXDOM_FindFirstChildWithAttr(HQXELEM elem, LPCSTR attr, LPCSTR text);
HQXELEM QXDOM_FindNextChildWithAttr(HQXELEM child, LPCSTR attr, LPCSTR text);
HQXELEM QXDOM_GetFirstChild(HQXELEM elem);
HQXELEM QXDOM_GetNextChild(HQXELEM child);
CString QXDOM_GetElementName(HQXELEM elem);
// Appends a new child; null when the name is empty or elem is refused.
HQXELEM QXDOM_AddChildElement(HQXELEM elem, LPCSTR name);
// Deletes the element with its subtree; the root cannot be deleted.
BOOL QXDOM_DeleteElement(HQXELEM elem);
// Deletes every child named name; returns how many were deleted.
int QXDOM_DeleteAllElements(HQXELEM parent, LPCSTR name);
// Copies source's attributes into target (overwriting those of the same name) and appends copies of
// source's children to target; target keeps its name. Works across documents and when target lies in
// source's subtree (source is copied as it was before the call).
BOOL QXDOM_CloneElementTree(HQXELEM source, HQXELEM target);
// text made an XML element name: characters that may not stand in a name (and ':') become '_', a
// name that cannot start with its first character gets a leading '_', an empty text gives "_".
CString QXDOM_MakeValidElementName(LPCSTR text);

// Attributes --------------------------------------------------------------------------------------------
// Missing reads as "", 0, 0.0. A binary attribute read as text gives its bytes up to the first zero byte.
CString QXDOM_GetString(HQXELEM elem, LPCSTR name);
int QXDOM_GetInt(HQXELEM elem, LPCSTR name);
double QXDOM_GetDouble(HQXELEM elem, LPCSTR name);
// The default when the attribute is missing; with flag non-zero also when its text is empty or does not
// begin with a number.
int QXDOM_GetIntWithDefault(HQXELEM elem, LPCSTR name, int defaultValue, int flag);
double QXDOM_GetDoubleWithDefault(HQXELEM elem, LPCSTR name, double defaultValue, int flag);
// Create or overwrite (an overwritten attribute keeps its place and handle); FALSE when refused.
BOOL QXDOM_SetString(HQXELEM elem, LPCSTR name, LPCSTR value);
BOOL QXDOM_SetInt(HQXELEM elem, LPCSTR name, int value);
BOOL QXDOM_SetDouble(HQXELEM elem, LPCSTR name, double value);
BOOL QXDOM_DeleteAttr(HQXELEM elem, LPCSTR name);
// TRUE when the attribute exists and is binary.
BOOL QXDOM_IsBinaryAttr(HQXELEM elem, LPCSTR name);

// path: element names from the root joined by '\' ("input\steu"; empty = the root itself), each step
// the first child of that name. GetIntByPath gives the default when an element or the attribute is
// missing. SetIntByPath does not create missing elements: it fails (FALSE) instead.
int QXDOM_GetIntByPath(HQXDOC doc, LPCSTR path, LPCSTR name, int defaultValue);
BOOL QXDOM_SetIntByPath(HQXDOC doc, LPCSTR path, LPCSTR name, int value);

// Binary data. A text attribute read as binary gives its bytes. GetBinData copies
// QXDOM_GetBinDataLength bytes into buffer (which must hold them) and returns FALSE when the attribute is
// missing; GetBinDataEx copies at most bufferSize bytes and returns the number copied.
DWORD QXDOM_GetBinDataLength(HQXELEM elem, LPCSTR name);
BOOL QXDOM_GetBinData(HQXELEM elem, LPCSTR name, void* buffer);
DWORD QXDOM_GetBinDataEx(HQXELEM elem, LPCSTR name, void* buffer, DWORD bufferSize);
// flag is accepted for compatibility (1 bulk data, 0 small data); both are stored alike.
BOOL QXDOM_SetBinData(HQXELEM elem, LPCSTR name, DWORD length, const void* bytes, int flag);
// The bytes of the file at path, read as a file of the kind, as a binary attribute; FALSE (attribute
// unchanged) when it cannot be read.
BOOL QXDOM_StoreFileInAttr(HQXELEM elem, LPCSTR name, LPCSTR path, int flag, winplat::FileKind kind);

// Attribute handles: the attributes of an element in order; 0 at the end.
HQXATTR QXDOM_GetFirstAttrHandle(HQXELEM elem);
HQXATTR QXDOM_GetNextAttrHandle(HQXATTR attr);
CString QXDOM_GetAttrNameByHandle(HQXATTR attr);
CString QXDOM_GetStringByHandle(HQXATTR attr);
int QXDOM_GetIntByHandle(HQXATTR attr);
double QXDOM_GetDoubleByHandle(HQXATTR attr);
BOOL QXDOM_IsBinaryAttrByHandle(HQXATTR attr);
DWORD QXDOM_GetBinDataLengthByHandle(HQXATTR attr);
BOOL QXDOM_GetBinDataByHandle(HQXATTR attr, void* buffer);
DWORD QXDOM_GetBinDataByHandleEx(HQXATTR attr, void* buffer, DWORD bufferSize);

// Fingerprints: a 16-byte digest (XXH3-128) of the subtree's content (names, attributes in order with
// their kind and bytes, children), independent of the file's layout. GetFingerPrintOfFile digests the
// root of a document file, and the raw bytes of any other file (RTF, databases); FALSE with 16 zero
// bytes when the file cannot be read as a file of the kind. A refused element also gives FALSE and zeros.
BOOL QXDOM_GetFingerPrint(HQXELEM elem, BYTE out[16]);
BOOL QXDOM_GetFingerPrintOfFile(LPCSTR path, winplat::FileKind kind, BYTE out[16]);
