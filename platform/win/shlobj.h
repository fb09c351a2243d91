// Special folders.
#pragma once

#include "platform/win/windef.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_MASK 0xFF00

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// Folder as a Windows path without trailing backslash into pszPath (MAX_PATH). Host defaults, each
// overridable by an environment variable holding a host path (and by winplat::SetSpecialFolderForTests):
//   CSIDL_DESKTOP, CSIDL_DESKTOPDIRECTORY  ~/Desktop            QUVO_FOLDER_DESKTOPDIRECTORY
//   CSIDL_PERSONAL                         ~/Documents          QUVO_FOLDER_PERSONAL
//   CSIDL_TEMPLATES                        ~/Templates          QUVO_FOLDER_TEMPLATES
//   CSIDL_MYPICTURES                       ~/Pictures           QUVO_FOLDER_MYPICTURES
//   CSIDL_PROFILE                          ~                    QUVO_FOLDER_PROFILE
//   CSIDL_APPDATA                          $XDG_CONFIG_HOME or ~/.config        QUVO_FOLDER_APPDATA
//   CSIDL_LOCAL_APPDATA                    $XDG_DATA_HOME or ~/.local/share     QUVO_FOLDER_LOCAL_APPDATA
//   CSIDL_COMMON_APPDATA                   /var/lib             QUVO_FOLDER_COMMON_APPDATA
//   CSIDL_COMMON_DOCUMENTS                 ~/Public             QUVO_FOLDER_COMMON_DOCUMENTS
//   CSIDL_PROGRAM_FILES, _PROGRAM_FILESX86 /opt                 QUVO_FOLDER_PROGRAM_FILES(X86)
//   CSIDL_FONTS                            /usr/share/fonts     QUVO_FOLDER_FONTS
//   CSIDL_WINDOWS                          /usr                 QUVO_FOLDER_WINDOWS
//   CSIDL_SYSTEM                           /usr/bin             QUVO_FOLDER_SYSTEM
// ~ is $HOME (else the password entry). S_OK when the folder exists (CSIDL_FLAG_CREATE creates it);
// S_FALSE with the path filled in when it does not; E_INVALIDARG for an unknown CSIDL.
HRESULT SHGetFolderPath(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
// TRUE when the folder exists (or was created with fCreate).
BOOL SHGetSpecialFolderPath(HWND hwndOwner, LPSTR lpszPath, int csidl, BOOL fCreate);
