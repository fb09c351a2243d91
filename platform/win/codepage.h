// Code page 1252 text: conversion to and from UTF-8 and case folding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace winplat {

// The character of a code page 1252 byte; the five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the C1 controls U+0081 etc., so every byte has one.
uint32_t Cp1252CodePoint(unsigned char byte);
// The code page 1252 byte of a character (the C1 controls of the unassigned bytes included); -1 when the code
// page has none.
int Cp1252ByteOf(uint32_t codePoint);
// Appends a character (up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t codePoint);
// Appends a character as UTF-16 units (a surrogate pair beyond U+FFFF, U+FFFD beyond U+10FFFF).
void AppendUtf16(std::u16string& out, uint32_t codePoint);
// Reads the UTF-8 sequence at utf8[at]: its length (1 to 4) with the character, or 0 when the bytes there are
// no valid UTF-8 (stray or missing continuation bytes, overlong forms, surrogates, values beyond U+10FFFF).
size_t DecodeUtf8(std::string_view utf8, size_t at, uint32_t& codePoint);

// Every byte converts (see Cp1252CodePoint).
void AppendCp1252AsUtf8(std::string& out, std::string_view cp1252);
std::string Cp1252ToUtf8(std::string_view cp1252);
// Characters that code page 1252 lacks become '?'. A byte that is not valid UTF-8 is taken as the code page
// 1252 byte of the same value. *lossless (optional) tells whether neither happened.
std::string Utf8ToCp1252(std::string_view utf8, bool* lossless = nullptr);

// UTF-8 text that comes from a file somebody else wrote (a position's messages, names, script output), made
// fit for one line on a terminal: every control character is written visibly escaped, so that none of them
// moves the cursor, starts a line or reaches the terminal as a command. A line feed, carriage return and tab
// are written as "\n", "\r" and "\t", the other C0 controls and DEL as "\x1b", C1 controls as "\u009b", and a
// byte that is no UTF-8 and would be a C1 control in an 8-bit terminal (0x80 to 0x9F) as "\x9b"; everything
// else, other bytes that are no UTF-8 included, stays as it is.
std::string EscapeControls(std::string_view utf8);

// Case mapping of code page 1252 (ASCII, the accented Latin-1 letters, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ; ß has no upper).
char ToUpperCp1252(char c);
char ToLowerCp1252(char c);
std::string ToUpperCp1252(std::string_view text);
// <0, 0, >0 comparing the upper-cased bytes.
int CompareNoCaseCp1252(std::string_view a, std::string_view b);
bool EqualsNoCaseCp1252(std::string_view a, std::string_view b);

}  // namespace winplat
