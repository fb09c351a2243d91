// The class library throws exceptions as pointers that the handler deletes.
#pragma once

namespace quvotest {

// Whether f throws an E* (deleted here).
template <class E, class F>
bool Throws(F&& f) {
  try {
    f();
  } catch (E* e) {
    e->Delete();
    return true;
  }
  return false;
}

// The m_cause of the E* that f throws (deleted here); -1 when it throws none.
template <class E, class F>
int CauseOf(F&& f) {
  try {
    f();
  } catch (E* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

}  // namespace quvotest
