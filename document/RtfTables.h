// The header tables of an RTF text (colours, fonts, styles) read without an RTF parser: numbered entries with
// a key each, which can be looked up by key, renumbered and written again.
//
// The rich-text control of the editor names these classes CQuvoRichEditCtrl::CRtfTableMap and so on: it
// declares `using CRtfTableMap = ::CRtfTableMap;` for each of the four.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "document/RtfChunkBuffer.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

class CRtfTableMap {
 public:
  // Read keeps at most this many entries of a table and passes over the rest (RTF table numbers have at
  // most three digits).
  static constexpr int kMaxEntries = 1000;

  CRtfTableMap() = default;
  CRtfTableMap(const CRtfTableMap&) = delete;
  CRtfTableMap& operator=(const CRtfTableMap&) = delete;
  virtual ~CRtfTableMap() = default;

  // The table text: the keyword, a blank, every entry text in order and a closing "}".
  virtual CString WriteTable() const = 0;
  // The number a new entry gets.
  virtual int GetNextFreeNumber() const = 0;
  // Advances position over one entry of text; TRUE when an entry was passed over (another then tells whether
  // one more follows before the table's closing brace), FALSE when the table ends there (position then
  // stands at the table's end).
  virtual BOOL ReadEntry(std::string_view text, int& position, BOOL& another) = 0;
  // The number of an entry text (the colour table: its position).
  virtual int GetEntryNumber(const CString& entry, int position) const = 0;
  // The key of an entry text.
  virtual CString GetEntryKey(const CString& entry) const = 0;
  // Writes the new number into the entry's text in place of the number it carries, and keeps it as the
  // entry's number.
  virtual void RenumberEntry(int index, int newNumber) = 0;

  // Reads the table that begins at the first occurrence of keyword in block 0 of the buffer (or in text),
  // replacing what the map held. start: offset of the keyword, -1 when absent; end: the table's end, -1 when
  // absent. A key that is already taken gets "_" appended until it is free.
  void Read(const CRtfChunkBuffer& buffer, LPCTSTR keyword, int& start, int& end);
  void Read(std::string_view text, LPCTSTR keyword, int& start, int& end);

  // The index of the entry with that key, -1 when absent.
  int Lookup(LPCTSTR key) const;
  // Appends an entry as Read does; returns its index.
  int AddEntry(int number, const CString& text, const CString& key);

  int GetSize() const { return static_cast<int>(m_texts.GetSize()); }
  // An entry's text, key and number; an index outside the list throws CInvalidArgException*.
  const CString& GetText(int index) const { return m_texts[index]; }
  const CString& GetKey(int index) const { return m_keys[index]; }
  int GetNumber(int index) const { return m_numbers[index]; }
  // Replaces an entry's text (key and number stay).
  void SetText(int index, const CString& text) { m_texts[index] = text; }

 protected:
  // The keyword, a blank, the entries and "}".
  CString WriteWithKeyword(LPCTSTR keyword) const;
  // The smallest number from `first` up that no entry uses.
  int SmallestFreeNumber(int first) const;
  // Replaces the word followed by the entry's number (the one its text carries) by the word followed by the
  // new number, in the entry's text; the new number becomes the entry's number.
  void RenumberWord(int index, int newNumber, std::string_view word);

  CStringArray m_texts;
  CStringArray m_keys;
  CArray<int, int> m_numbers;
  CMapStringToPtr m_keyIndex;  // key -> entry index
  CString m_sSpare;

  // The offset of the next c at or behind position in text, text.size() when there is none; an escaped brace
  // is none. Remembers the last answer per character, so that reading a table entry by entry stays linear.
  size_t NextOf(std::string_view text, size_t position, char c);

 private:
  struct Next {
    const char* data = nullptr;
    size_t size = 0;
    size_t from = 0;
    size_t found = 0;
  };

  void RemoveAll();
  // The key made free by appending "_".
  CString FreeKey(const CString& key);

  std::unordered_map<std::string, int> m_underscores;  // key -> underscores that the next duplicate starts from
  Next m_next[3];                                        // for ";", "{" and "}"
};

class CRtfColorTable : public CRtfTableMap {
 public:
  CString WriteTable() const override;
  int GetNextFreeNumber() const override;
  BOOL ReadEntry(std::string_view text, int& position, BOOL& another) override;
  int GetEntryNumber(const CString& entry, int position) const override;
  CString GetEntryKey(const CString& entry) const override;
  void RenumberEntry(int index, int newNumber) override;
};

// Font and style tables: an entry is one brace group.
class CRtfGroupTable : public CRtfTableMap {
 public:
  BOOL ReadEntry(std::string_view text, int& position, BOOL& another) override;

 protected:
  // The name of a font or style entry: its plain text from behind the first "{", without the first
  // brace group that remains, cut at the next "}", without ";".
  static CString EntryName(const CString& entry);
  // The number behind the first unescaped occurrence of word that a digit follows, 0 when there is none.
  static int NumberAfter(const CString& entry, std::string_view word);
};

class CRtfFontTable : public CRtfGroupTable {
 public:
  CString WriteTable() const override;
  int GetNextFreeNumber() const override;
  int GetEntryNumber(const CString& entry, int position) const override;
  CString GetEntryKey(const CString& entry) const override;
  void RenumberEntry(int index, int newNumber) override;
};

class CRtfStyleTable : public CRtfGroupTable {
 public:
  CString WriteTable() const override;
  int GetNextFreeNumber() const override;
  int GetEntryNumber(const CString& entry, int position) const override;
  CString GetEntryKey(const CString& entry) const override;
  void RenumberEntry(int index, int newNumber) override;
};
