// Internet transfer: downloads from FTP and HTTP(S) addresses into local files, uploads of local files to
// FTP addresses, and the normalisation of the address texts they take. User and password may be empty
// (anonymous log-on); the ASCII flag selects the ASCII transfer type, else binary. Every transfer gives
// FALSE on any failure and then leaves no partial local file. An address, user or password that holds a
// control character is refused with a message naming which of them (never its text), before anything is done.
#pragma once

#include "platform/mfc/AfxWin.h"

// An FTP address to FtpDownloadFile, an HTTP or HTTPS address to HttpDownloadFile; FALSE for any other.
BOOL DownloadFile(LPCTSTR address, LPCTSTR localFile, LPCTSTR user, LPCTSTR password, BOOL ascii);
// The remote file fetched whole.
BOOL FtpDownloadFile(LPCTSTR address, LPCTSTR localFile, LPCTSTR user, LPCTSTR password, BOOL ascii);
// The remote file read in blocks of 8192 bytes.
BOOL FtpDownloadFileByBlocks(LPCTSTR address, LPCTSTR localFile, LPCTSTR user, LPCTSTR password, BOOL ascii);
// A GET of the address; an answer other than 2xx is a failure.
BOOL HttpDownloadFile(LPCTSTR address, LPCTSTR localFile);
// Stores the local file at the address, creating the remote folder.
BOOL FtpUploadFile(LPCTSTR localFile, LPCTSTR address, LPCTSTR user, LPCTSTR password, BOOL ascii);

// The path of a local file given as a path or a file address: "%5C" a backslash, "%20" a blank, doubled
// backslashes single, leading blanks removed.
CString NormalizeLocalPath(LPCTSTR text);
// "ftp." and "www." addresses get "ftp://" and "http://"; "%5C" and "\" become "/", "%20" a blank; a port
// written in the address is kept.
CString NormalizeUrl(LPCTSTR text);

// The information box with the text, modally.
void ShowShortInfo(LPCTSTR text, CWnd* parent);

// Tests: the connect, send and receive time-out in milliseconds (0: the normal 20000).
void SetInternetTimeoutForTests(DWORD milliseconds);
