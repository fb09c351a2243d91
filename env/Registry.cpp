#include "env/Registry.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CRegistryException, CException)
IMPLEMENT_DYNAMIC(CRegistry, CObject)

namespace {

bool IsPredefinedRoot(HKEY key) {
  return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE ||
         key == HKEY_USERS || key == HKEY_PERFORMANCE_DATA || key == HKEY_CURRENT_CONFIG ||
         key == HKEY_DYN_DATA;
}

const char* RootName(HKEY root) {
  if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  if (root == HKEY_USERS) return "HKEY_USERS";
  if (root == HKEY_PERFORMANCE_DATA) return "HKEY_PERFORMANCE_DATA";
  if (root == HKEY_CURRENT_CONFIG) return "HKEY_CURRENT_CONFIG";
  if (root == HKEY_DYN_DATA) return "HKEY_DYN_DATA";
  return "Unknown";
}

CString LocalComputerName() {
  char buffer[256] = {0};
  DWORD size = sizeof(buffer);
  if (!::GetComputerName(buffer, &size)) return CString();
  return CString(buffer, static_cast<int>(std::min<DWORD>(size, sizeof(buffer) - 1)));
}

// Text of at most `size` bytes that may lack its terminating zero.
CString BoundedText(const char* data, DWORD size) {
  return CString(data, static_cast<int>(strnlen(data, size)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CRegistryException

CRegistryException::CRegistryException() : m_strText("Registry operation failure!") {}

CRegistryException::CRegistryException(LPCTSTR text) : m_strText(text) {}

BOOL CRegistryException::GetErrorMessage(LPTSTR buffer, UINT bufferSize, PUINT helpContext) const {
  if (helpContext) *helpContext = 0;
  if (buffer && bufferSize > 0) {
    UINT n = std::min<UINT>(static_cast<UINT>(m_strText.GetLength()), bufferSize - 1);
    std::memcpy(buffer, static_cast<LPCTSTR>(m_strText), n);
    buffer[n] = '\0';
  }
  return m_strText.IsEmpty() ? FALSE : TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// CRegistry

CRegistry::CRegistry() : m_hRoot(nullptr), m_lError(ERROR_SUCCESS), m_hKey(nullptr) { Reset(); }

CRegistry::~CRegistry() {
  CRegistry::Close();
  Reset();
}

void CRegistry::Reset() {
  m_strClass.Empty();
  m_strComputer.Empty();
  m_strKey.Empty();
  m_strRoot.Empty();
  m_hKey = nullptr;
  m_lError = ERROR_SUCCESS;
  m_keyInfo = KeyInfo();
}

BOOL CRegistry::Result(LONG error) {
  m_lError = error;
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CRegistry::Fail(LONG error) { return Result(error); }

void CRegistry::CloseOpenKey() {
  if (m_hKey) ::RegCloseKey(m_hKey);
  m_hKey = nullptr;
  m_strKey.Empty();
  m_strClass.Empty();
  m_keyInfo = KeyInfo();
}

BOOL CRegistry::Close() {
  CloseOpenKey();
  if (m_hRoot) {
    LONG result = IsPredefinedRoot(m_hRoot) ? ERROR_SUCCESS : ::RegCloseKey(m_hRoot);
    if (result != ERROR_SUCCESS) return Fail(result);
    m_hRoot = nullptr;
    Reset();
  }
  return Result(ERROR_SUCCESS);
}

BOOL CRegistry::Connect(HKEY root, LPCTSTR computerName) {
  return Guarded([&] {
    bool remoteName = computerName && *computerName;
    if ((root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER) && remoteName)
      return Fail(ERROR_INVALID_HANDLE);
    if (m_hRoot || m_hKey) {
      CRegistry::Close();
      m_hRoot = nullptr;
    }
    if (root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER) {
      m_hRoot = root;
      m_strComputer = LocalComputerName();
    } else {
      HKEY connected = nullptr;
      LONG result = ::RegConnectRegistry(remoteName ? computerName : nullptr, root, &connected);
      if (result != ERROR_SUCCESS) return Fail(result);
      m_hRoot = connected;
      m_strComputer = remoteName ? CString(computerName) : LocalComputerName();
    }
    m_strRoot = RootName(root);
    return Result(ERROR_SUCCESS);
  });
}

BOOL CRegistry::CreateKey(LPCTSTR subKey, LPCTSTR className, DWORD options, REGSAM access,
                          LPSECURITY_ATTRIBUTES security, LPDWORD disposition) {
  if (!subKey) return Fail(ERROR_INVALID_PARAMETER);
  return Guarded([&] {
    CloseOpenKey();
    char emptyClass[1] = {'\0'};
    HKEY key = nullptr;
    DWORD created = 0;
    LONG result = ::RegCreateKeyEx(m_hRoot, subKey, 0, className ? const_cast<LPSTR>(className) : emptyClass,
                                   options, access, security, &key, &created);
    if (disposition) *disposition = created;
    return UseKey(result, key, subKey, access);
  });
}

BOOL CRegistry::UseKey(LONG result, HKEY key, LPCTSTR subKey, REGSAM access) {
  if (result != ERROR_SUCCESS) return Fail(result);
  m_hKey = key;
  m_access = access;
  ReadKeyInfo();
  m_strKey = subKey;
  return Result(ERROR_SUCCESS);
}

BOOL CRegistry::DeleteKey(LPCTSTR subKey) {
  if (!subKey) return Fail(ERROR_INVALID_PARAMETER);
  return Guarded([&] {
    CString path(subKey);
    int slash = path.ReverseFind('\\');
    if (slash < 0) {
      if (!m_hKey) return Fail(ERROR_INVALID_HANDLE);
      return Result(::RegDeleteKey(m_hKey, subKey));
    }
    // Open the parent under the root, delete the last part, then open the previous key again so that
    // the open key and its name stay in step.
    CString previous = m_strKey;
    REGSAM previousAccess = m_access;
    if (!Open(path.Left(slash), KEY_ALL_ACCESS)) {
      LONG error = m_lError;
      if (!previous.IsEmpty()) Open(previous, previousAccess);
      return Fail(error);
    }
    CString last = path.Mid(slash + 1);
    LONG result = ::RegDeleteKey(m_hKey, last);
    CloseOpenKey();
    if (!previous.IsEmpty()) Open(previous, previousAccess);
    return Result(result);
  });
}

BOOL CRegistry::DeleteValue(LPCTSTR valueName) {
  if (!valueName) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegDeleteValue(m_hKey, valueName));
}

BOOL CRegistry::GetSubKeyName(DWORD index, CString& name, CString& className) {
  char nameBuffer[kBufferSize];
  char classBuffer[kBufferSize];
  DWORD nameLength = kBufferSize;
  DWORD classLength = kBufferSize;
  FILETIME written = {0, 0};
  LONG result =
      ::RegEnumKeyEx(m_hKey, index, nameBuffer, &nameLength, nullptr, classBuffer, &classLength, &written);
  if (result != ERROR_SUCCESS) return Fail(result);
  name = BoundedText(nameBuffer, std::min(nameLength, kBufferSize));
  className = BoundedText(classBuffer, std::min(classLength, kBufferSize));
  return Result(ERROR_SUCCESS);
}

BOOL CRegistry::GetValueAt(DWORD index, CString& name, DWORD& type, LPBYTE data, DWORD& dataSize) {
  return Guarded([&] {
    // Zeroed: with ERROR_MORE_DATA for a name that does not fit, nothing was written into it.
    char nameBuffer[kBufferSize] = {0};
    DWORD nameLength = kBufferSize;
    LONG result = ::RegEnumValue(m_hKey, index, nameBuffer, &nameLength, nullptr, &type, data, &dataSize);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return Fail(result);
    name = BoundedText(nameBuffer, std::min(nameLength, kBufferSize));
    return Result(result);
  });
}

BOOL CRegistry::Flush() { return Result(::RegFlushKey(m_hKey)); }

BOOL CRegistry::ReadSizedValue(LPCTSTR valueName, DWORD expectedType, std::vector<BYTE>& data, DWORD extra) {
  if (!valueName) return Fail(ERROR_INVALID_PARAMETER);
  if (!m_hKey) return Fail(ERROR_INVALID_HANDLE);
  // The size is queried right before the read (the key information may be stale); a value that grows
  // between the two calls is queried again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG result = ::RegQueryValueEx(m_hKey, valueName, nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS) return Fail(result);
    if (type != expectedType) return Fail(ERROR_INVALID_DATA);
    try {
      data.assign(static_cast<size_t>(size) + extra, 0);
    } catch (const std::bad_alloc&) {
      return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    DWORD read = size;
    result = ::RegQueryValueEx(m_hKey, valueName, nullptr, &type, data.empty() ? nullptr : data.data(), &read);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return Fail(result);
    if (type != expectedType) return Fail(ERROR_INVALID_DATA);
    data.resize(static_cast<size_t>(std::min(read, size)) + extra);
    return Result(ERROR_SUCCESS);
  }
  return Fail(ERROR_MORE_DATA);
}

BOOL CRegistry::GetByteValue(LPCTSTR valueName, CByteArray& value) {
  std::vector<BYTE> data;
  if (!ReadSizedValue(valueName, REG_BINARY, data, 0)) return FALSE;
  value.SetSize(static_cast<INT_PTR>(data.size()));
  if (!data.empty()) std::memcpy(value.GetData(), data.data(), data.size());
  return TRUE;
}

void CRegistry::GetClassText(CString& text) const { text = m_strClass; }

void CRegistry::GetComputer(CString& text) const { text = m_strComputer; }

BOOL CRegistry::GetDWordValue(LPCTSTR valueName, DWORD& value) {
  if (!valueName) return Fail(ERROR_INVALID_PARAMETER);
  BYTE buffer[sizeof(DWORD)] = {0};
  DWORD type = REG_NONE;
  DWORD size = sizeof(buffer);
  LONG result = ::RegQueryValueEx(m_hKey, valueName, nullptr, &type, buffer, &size);
  if (result != ERROR_SUCCESS) return Fail(result);
  if (type != REG_DWORD || size != sizeof(DWORD)) return Fail(ERROR_INVALID_DATA);
  std::memcpy(&value, buffer, sizeof(DWORD));
  return Result(ERROR_SUCCESS);
}

LONG CRegistry::GetErrorCode() const { return m_lError; }

void CRegistry::GetKeyText(CString& text) const { text = m_strKey; }

DWORD CRegistry::GetSubKeyCount() const { return m_keyInfo.subKeyCount; }

DWORD CRegistry::GetValueCount() const { return m_keyInfo.valueCount; }

void CRegistry::GetRootText(CString& text) const { text = m_strRoot; }

BOOL CRegistry::GetKeySecurity(SECURITY_INFORMATION info, PSECURITY_DESCRIPTOR descriptor, LPDWORD size) {
  if (!descriptor || !size) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegGetKeySecurity(m_hKey, info, descriptor, size));
}

BOOL CRegistry::GetStringValue(LPCTSTR valueName, CString& value) {
  value.Empty();
  if (!valueName) return Fail(ERROR_INVALID_PARAMETER);
  char buffer[kBufferSize];
  DWORD type = REG_NONE;
  DWORD size = kBufferSize;
  LONG result = ::RegQueryValueEx(m_hKey, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  if (result != ERROR_SUCCESS) return Fail(result);
  if (type != REG_SZ && type != REG_EXPAND_SZ) return Fail(ERROR_INVALID_DATA);
  value = BoundedText(buffer, std::min(size, kBufferSize));
  return Result(ERROR_SUCCESS);
}

BOOL CRegistry::GetMultiStringValue(LPCTSTR valueName, CStringArray& values) {
  std::vector<BYTE> data;
  // Two extra zeros: data without its final double zero still ends.
  if (!ReadSizedValue(valueName, REG_MULTI_SZ, data, 2)) return FALSE;
  values.RemoveAll();
  const char* text = reinterpret_cast<const char*>(data.data());
  size_t position = 0;
  while (position < data.size()) {
    size_t length = strnlen(text + position, data.size() - position);
    if (length == 0) break;
    values.Add(CString(text + position, static_cast<int>(length)));
    position += length + 1;
  }
  return TRUE;
}

BOOL CRegistry::GetValue(LPCTSTR valueName, CStringArray& values) { return GetMultiStringValue(valueName, values); }

BOOL CRegistry::GetValue(LPCTSTR valueName, CString& value) { return GetStringValue(valueName, value); }

BOOL CRegistry::GetValue(LPCTSTR valueName, DWORD& value) { return GetDWordValue(valueName, value); }

BOOL CRegistry::GetValue(LPCTSTR valueName, CByteArray& value) { return GetByteValue(valueName, value); }

BOOL CRegistry::LoadKey(LPCTSTR subKey, LPCTSTR fileName) {
  if (!subKey || !fileName) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegLoadKey(m_hRoot, subKey, fileName));
}

BOOL CRegistry::NotifyChange(HANDLE event, DWORD filter, BOOL watchSubtree, BOOL asynchronous) {
  return Result(::RegNotifyChangeKeyValue(m_hKey, watchSubtree, filter, event, asynchronous));
}

BOOL CRegistry::Open(LPCTSTR subKey, REGSAM access) {
  if (!subKey) return Fail(ERROR_INVALID_PARAMETER);
  return Guarded([&] {
    CloseOpenKey();
    HKEY key = nullptr;
    LONG result = ::RegOpenKeyEx(m_hRoot, subKey, 0, access, &key);
    return UseKey(result, key, subKey, access);
  });
}

BOOL CRegistry::ReadKeyInfo() {
  char classBuffer[kBufferSize];
  DWORD classLength = kBufferSize;
  KeyInfo info;
  LONG result = ::RegQueryInfoKey(m_hKey, classBuffer, &classLength, nullptr, &info.subKeyCount,
                                  &info.maxSubKeyNameLength, &info.maxClassLength, &info.valueCount,
                                  &info.maxValueNameLength, &info.maxValueDataLength,
                                  &info.securityDescriptorLength, &info.lastWriteTime);
  if (result != ERROR_SUCCESS) {
    m_keyInfo = KeyInfo();
    m_strClass.Empty();
    return Fail(result);
  }
  m_keyInfo = info;
  m_strClass = BoundedText(classBuffer, std::min(classLength, kBufferSize));
  return Result(ERROR_SUCCESS);
}

BOOL CRegistry::ReadValueRaw(LPCTSTR valueName, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (!valueName || (data && !dataSize)) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegQueryValueEx(m_hKey, valueName, nullptr, type, data, dataSize));
}

BOOL CRegistry::ReplaceKey(LPCTSTR subKey, LPCTSTR newFile, LPCTSTR oldFile) {
  if (!subKey || !newFile || !oldFile) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegReplaceKey(m_hKey ? m_hKey : m_hRoot, subKey, newFile, oldFile));
}

BOOL CRegistry::RestoreKey(LPCTSTR fileName, DWORD flags) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegRestoreKey(m_hKey, fileName, flags));
}

BOOL CRegistry::SaveKey(LPCTSTR fileName, LPSECURITY_ATTRIBUTES security) {
  if (!fileName) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegSaveKey(m_hKey, fileName, security));
}

BOOL CRegistry::SetByteValue(LPCTSTR valueName, const CByteArray& value) {
  return SetValue(valueName, REG_BINARY, value.GetData(), static_cast<DWORD>(value.GetSize()));
}

BOOL CRegistry::SetDWordValue(LPCTSTR valueName, DWORD value) {
  BYTE bytes[sizeof(DWORD)];
  std::memcpy(bytes, &value, sizeof(DWORD));
  return SetValue(valueName, REG_DWORD, bytes, sizeof(DWORD));
}

BOOL CRegistry::SetKeySecurity(SECURITY_INFORMATION info, PSECURITY_DESCRIPTOR descriptor) {
  if (!descriptor) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegSetKeySecurity(m_hKey, info, descriptor));
}

BOOL CRegistry::SetStringValue(LPCTSTR valueName, LPCTSTR value) {
  if (!value) return Fail(ERROR_INVALID_PARAMETER);
  return SetValue(valueName, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(std::strlen(value) + 1));
}

BOOL CRegistry::SetMultiStringValue(LPCTSTR valueName, const CStringArray& values) {
  std::vector<BYTE> data;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    const CString& text = values[i];
    const BYTE* bytes = reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(text));
    data.insert(data.end(), bytes, bytes + text.GetLength());
    data.push_back(0);
  }
  data.push_back(0);
  return SetValue(valueName, REG_MULTI_SZ, data.data(), static_cast<DWORD>(data.size()));
}

BOOL CRegistry::SetValue(LPCTSTR valueName, DWORD type, const BYTE* data, DWORD dataSize) {
  if (!valueName || (!data && dataSize > 0)) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegSetValueEx(m_hKey, valueName, 0, type, data, dataSize));
}

BOOL CRegistry::SetValue(LPCTSTR valueName, LPCTSTR value) { return SetStringValue(valueName, value); }

BOOL CRegistry::SetValue(LPCTSTR valueName, const CStringArray& values) {
  return SetMultiStringValue(valueName, values);
}

BOOL CRegistry::SetValue(LPCTSTR valueName, DWORD value) { return SetDWordValue(valueName, value); }

BOOL CRegistry::SetValue(LPCTSTR valueName, const CByteArray& value) { return SetByteValue(valueName, value); }

BOOL CRegistry::UnLoadKey(LPCTSTR subKey) {
  if (!subKey) return Fail(ERROR_INVALID_PARAMETER);
  return Result(::RegUnLoadKey(m_hRoot, subKey));
}

CString CRegistry::GetStringValueOr(LPCTSTR valueName, LPCTSTR defaultValue) {
  CString value;
  if (GetStringValue(valueName, value)) return value;
  return CString(defaultValue);
}

BOOL CRegistry::ReadFixedBinary(LPCTSTR valueName, void* target, DWORD size) {
  std::vector<BYTE> data;
  if (!ReadSizedValue(valueName, REG_BINARY, data, 0)) return FALSE;
  if (data.size() != size) return Fail(ERROR_INVALID_DATA);
  if (size > 0) std::memcpy(target, data.data(), size);
  return TRUE;
}

BOOL CRegistry::GetTypedBytes(LPCTSTR valueName, void* buffer, DWORD size) {
  if (!buffer && size > 0) return Fail(ERROR_INVALID_PARAMETER);
  return ReadFixedBinary(valueName, buffer, size);
}

BOOL CRegistry::SetTypedBytes(LPCTSTR valueName, const void* data, DWORD size) {
  return SetValue(valueName, REG_BINARY, static_cast<const BYTE*>(data), size);
}
