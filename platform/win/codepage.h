// Code page 1252 text: conversion to and from UTF-8 and case folding.
#pragma once

#include <string>
#include <string_view>

namespace winplat {

// Every byte converts; the five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 etc.
std::string Cp1252ToUtf8(std::string_view cp1252);
// Characters that code page 1252 lacks become '?'. A byte that is not valid UTF-8 is taken as the code page
// 1252 byte of the same value. *lossless (optional) tells whether neither happened.
std::string Utf8ToCp1252(std::string_view utf8, bool* lossless = nullptr);

// Case mapping of code page 1252 (ASCII, the accented Latin-1 letters, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ; ß has no upper).
char ToUpperCp1252(char c);
char ToLowerCp1252(char c);
std::string ToUpperCp1252(std::string_view text);
// <0, 0, >0 comparing the upper-cased bytes.
int CompareNoCaseCp1252(std::string_view a, std::string_view b);
bool EqualsNoCaseCp1252(std::string_view a, std::string_view b);

}  // namespace winplat
